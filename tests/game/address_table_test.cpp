// The game entries: the plug-in's table against the simulated game's own, and the addresses this
// test program's copy of the plug-in code resolved from it (static initialisation has run before
// any test, inside the simulated game).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/game_addresses.h"
#include "sim/game.h"
#include "sim/image_symbols.h"

namespace {

using namespace veerbolt::game;

struct Resolved {
    std::string_view name;
    std::uintptr_t address;
};

// Every entry's address as the plug-in's code reads it now: a start-up entry's variable, an
// at-use entry's accessor. In table order, from the same list as the code.
std::vector<Resolved> ResolvedEntries() {
#define START_UP_VALUE(Name, ...) Resolved{#Name, reinterpret_cast<std::uintptr_t>(Name)},
#define AT_USE_VALUE(Name, ...) Resolved{#Name, reinterpret_cast<std::uintptr_t>(Name())},
    return {VEERBOLT_GAME_ENTRIES(START_UP_VALUE, AT_USE_VALUE)};
#undef START_UP_VALUE
#undef AT_USE_VALUE
}

// The plug-in's table against the simulation's, which declares the game's image on its own: entry
// by entry and by name, the same offsets, and nothing on either side that the other lacks.
TEST(GameAddressTable, EveryEntryHasTheSimulatedGamesOffset) {
    const auto symbols = sim::ImageSymbols();
    for (const GameEntry& entry : kGameEntries) {
        SCOPED_TRACE(entry.name);
        const auto symbol = std::find_if(symbols.begin(), symbols.end(),
                                         [&](const auto& s) { return entry.name == s.name; });
        ASSERT_NE(symbol, symbols.end()) << "the simulated game has no " << entry.name;
        EXPECT_EQ(entry.offset, symbol->offset);
    }
    for (const sim::ImageSymbol& symbol : symbols) {
        EXPECT_TRUE(std::any_of(kGameEntries.begin(), kGameEntries.end(),
                                [&](const GameEntry& entry) { return entry.name == symbol.name; }))
            << "the plug-in has no entry " << symbol.name;
    }
}

// ImageBase is the first initialiser: every start-up variable, resolved after it, points into the
// simulated image at the simulation's offset of its own name (a variable resolved before it would
// hold the bare offset, and one wired to another row another entry's address).
TEST(GameAddressTable, EntriesPointAtTheirSimulatedSymbols) {
    const std::uintptr_t base = sim::Game::Instance().ImageBase();
    ASSERT_NE(base, 0u);
    ASSERT_EQ(ImageBase, base);

    const auto symbols = sim::ImageSymbols();
    for (const Resolved& resolved : ResolvedEntries()) {
        SCOPED_TRACE(resolved.name);
        const auto symbol = std::find_if(symbols.begin(), symbols.end(),
                                         [&](const auto& s) { return resolved.name == s.name; });
        ASSERT_NE(symbol, symbols.end());
        EXPECT_EQ(resolved.address, base + symbol->offset);
    }
}

// Moving ImageBase moves the at-use entries at their next use and leaves the start-up variables
// where static initialisation put them.
TEST(GameAddressTable, OnlyAtUseEntriesFollowAChangedImageBase) {
    const std::vector<Resolved> before = ResolvedEntries();
    const std::uintptr_t savedBase = ImageBase;
    constexpr std::uintptr_t kShift = 0x10000;
    ImageBase = savedBase + kShift;
    const std::vector<Resolved> moved = ResolvedEntries();
    ImageBase = savedBase;
    const std::vector<Resolved> restored = ResolvedEntries();

    bool sawAtUse = false;
    bool sawStartUp = false;
    for (std::size_t i = 0; i < kGameEntries.size(); ++i) {
        SCOPED_TRACE(kGameEntries[i].name);
        const bool followsBase = kGameEntries[i].kind == EntryKind::kAtUse;
        (followsBase ? sawAtUse : sawStartUp) = true;
        EXPECT_EQ(moved[i].address, before[i].address + (followsBase ? kShift : 0));
        EXPECT_EQ(restored[i].address, before[i].address);
    }
    EXPECT_TRUE(sawAtUse && sawStartUp); // both kinds were put to the test
}

} // namespace
