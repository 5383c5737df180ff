// The real plug-in module inside the simulated game: what a refused query and a load do to the
// game's image. The order of the three slot writes shows in the protection changes the module
// asks for: this program defines mprotect, and a module's call binds to the program's definition.
// The same definition can refuse one change, as a system that won't lift or restore a protection.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "sim/game.h"
#include "sim/image_symbols.h"
#include "support/plugin_test.h"

namespace {

struct ProtectionChange {
    std::uintptr_t page;
    int protection;
};

bool watching = false;
std::vector<ProtectionChange> changes;
// The index, among the watched changes, of the one that fails without changing anything; -1 for
// none.
int failingChange = -1;

} // namespace

extern "C" int mprotect(void* address, std::size_t length, int protection) {
    if (watching) {
        changes.push_back({reinterpret_cast<std::uintptr_t>(address), protection});
        if (static_cast<int>(changes.size()) - 1 == failingChange) {
            errno = EACCES;
            return -1;
        }
    }
    return static_cast<int>(syscall(SYS_mprotect, address, length, protection));
}

namespace {

using namespace sim::layout::image;

class ModuleBinding : public test::PluginTest {
protected:
    void SetUp() override { game.Reset(); }
    void TearDown() override {
        watching = false;
        failingChange = -1;
    }
    sim::Game& game = sim::Game::Instance();
};

TEST_F(ModuleBinding, ARefusedQueryLeavesTheGameImageByteForByte) {
    const struct {
        const char* name;
        std::uint32_t runtime;
        std::uint32_t editor;
    } refusals[] = {{"editor", sim::Host::kRuntime1_5_39, 1}, {"runtime 1.6.1170", 0x01060492, 0}};
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const std::vector<std::byte> before = game.SnapshotData();
        sim::Host& host = StartHost();
        EXPECT_FALSE(host.Query(refusal.runtime, refusal.editor).accepted);
        StopHost();
        EXPECT_EQ(game.SnapshotData(), before);
        EXPECT_TRUE(game.Calls().empty());
    }
}

TEST_F(ModuleBinding, LoadWritesTheThreeSlotsInOrderEachBetweenUnprotectAndRestore) {
    sim::Host& host = StartHost();
    ASSERT_TRUE(host.Query().accepted);
    changes.clear();
    watching = true;
    ASSERT_TRUE(host.Load());
    watching = false;

    const auto page = [this](std::uintptr_t table, std::size_t slot) {
        return reinterpret_cast<std::uintptr_t>(game.TableSlot(table, slot)) &
               ~std::uintptr_t{0xFFF};
    };
    const int all = PROT_READ | PROT_WRITE | PROT_EXEC;
    const std::vector<std::pair<std::uintptr_t, int>> expected = {
        {page(kProjectileVtableA, 134), all}, {page(kProjectileVtableA, 134), PROT_READ},
        {page(kProjectileVtableB, 134), all}, {page(kProjectileVtableB, 134), PROT_READ},
        {page(kToggleHandlerVtable, 4), all}, {page(kToggleHandlerVtable, 4), PROT_READ},
    };
    ASSERT_EQ(changes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(changes[i].page, expected[i].first) << "change " << i;
        EXPECT_EQ(changes[i].protection, expected[i].second) << "change " << i;
    }
}

// A failed protection change during Load costs at most its own slot: the other slots are still
// redirected. When the protection can't be lifted the slot keeps the game's pointer and one line
// names it; when it can't be restored the store has already happened, and the hook stays.
TEST_F(ModuleBinding, AFailedProtectionChangeCostsAtMostItsOwnSlot) {
    struct Slot {
        std::uintptr_t table;
        std::size_t index;
    };
    const Slot slots[] = {
        {kProjectileVtableA, 134}, {kProjectileVtableB, 134}, {kToggleHandlerVtable, 4}};
    const struct {
        const char* failure;
        int failingChange; // 0-based, in the order of the successful run's six changes
        int slotLeftAlone; // index into slots, or -1
    } cases[] = {
        {"lifting the first table's protection", 0, 0},
        {"restoring the first table's protection", 1, -1},
        {"lifting the second table's protection", 2, 1},
        {"restoring the toggle table's protection", 5, -1},
        {"lifting the toggle table's protection", 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        sim::Host& host = StartHost();
        ASSERT_TRUE(host.Query().accepted);
        std::vector<void*> before;
        for (const Slot& slot : slots) {
            before.push_back(*game.TableSlot(slot.table, slot.index));
        }

        changes.clear();
        failingChange = c.failingChange;
        watching = true;
        testing::internal::CaptureStdout();
        const bool loaded = host.Load();
        const std::string output = testing::internal::GetCapturedStdout();
        watching = false;
        failingChange = -1;
        EXPECT_TRUE(loaded);

        std::string expected = "Load\n";
        for (std::size_t i = 0; i < std::size(slots); ++i) {
            void* now = *game.TableSlot(slots[i].table, slots[i].index);
            if (static_cast<int>(i) == c.slotLeftAlone) {
                EXPECT_EQ(now, before[i]) << "slot " << i << " was written";
                char line[128];
                std::snprintf(line, sizeof line,
                              "Could not unprotect slot %016llX (lasterr = %08X); it was left "
                              "unchanged\n",
                              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(
                                  game.TableSlot(slots[i].table, slots[i].index))),
                              static_cast<unsigned>(EACCES));
                expected += line;
            } else {
                EXPECT_NE(now, before[i]) << "slot " << i << " was not redirected";
            }
        }
        EXPECT_EQ(output, expected);
        // A slot left alone needs no restore: one change fewer than the six of a clean run.
        EXPECT_EQ(changes.size(), c.slotLeftAlone < 0 ? 6u : 5u);
        StopHost();
        game.Reset();
    }
}

} // namespace
