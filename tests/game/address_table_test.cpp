// The game entries as this test program's own copy of the plug-in code resolved them: static
// initialisation has run before any test, inside the simulated game. Whether the table's offsets
// are the game's is another test's (it compares the table with the simulation's own); these prove
// what the generated code does with the table.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/game_addresses.h"
#include "sim/game.h"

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

// ImageBase is the first initialiser: every start-up variable, resolved after it, lies at the
// simulated image plus its own row's offset (a variable resolved before it would hold the bare
// offset, and one wired to another row another row's address).
TEST(GameAddressTable, StartUpEntriesWereResolvedFromTheImageBaseByTheirOwnRow) {
    const std::uintptr_t base = sim::Game::Instance().ImageBase();
    ASSERT_NE(base, 0u);
    ASSERT_EQ(ImageBase, base);

    const std::vector<Resolved> resolved = ResolvedEntries();
    ASSERT_EQ(resolved.size(), kGameEntries.size());
    for (std::size_t i = 0; i < kGameEntries.size(); ++i) {
        SCOPED_TRACE(kGameEntries[i].name);
        EXPECT_EQ(resolved[i].name, kGameEntries[i].name);
        EXPECT_EQ(resolved[i].address, base + kGameEntries[i].offset);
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
