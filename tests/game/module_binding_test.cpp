// The real plug-in module inside the simulated game: what a refused query and a load do to the
// game's image. The order of the three slot writes shows in the protection changes the module
// asks for: this program defines mprotect, and a module's call binds to the program's definition.

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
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

} // namespace

extern "C" int mprotect(void* address, std::size_t length, int protection) {
    if (watching) {
        changes.push_back({reinterpret_cast<std::uintptr_t>(address), protection});
    }
    return static_cast<int>(syscall(SYS_mprotect, address, length, protection));
}

namespace {

using namespace sim::layout::image;

class ModuleBinding : public test::PluginTest {
protected:
    void SetUp() override { game.Reset(); }
    void TearDown() override { watching = false; }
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

} // namespace
