// The plug-in started as the script extender starts it at game start: the module loaded, one
// interface record for the query and the load, no load after a refused query (the module unloaded
// at once, its exit-time actions run), messages 0 and 1 after the load, and the input-loaded
// message later. On Windows the host double does it inside its DLL's start-up, as the host does;
// tests/windows/ checks that the loader lock is held there.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/game.h"
#include "sim/module_loader.h"
#include "sim/plugin_rig.h"
#include "support/plugin_test.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class HostStartUpTest : public test::PluginTest {
protected:
    void SetUp() override { game_.Reset(); }

    sim::Game& game_ = sim::Game::Instance();
};

TEST_F(HostStartUpTest, AnAcceptedPluginIsLoadedThenWaitsForTheInputLoadedMessage) {
    sim::PluginRig& rig = StartRig();
    const std::vector<std::byte> image = game_.SnapshotData();

    CaptureStdout();
    const sim::StartUpResult started = rig.StartUp();
    EXPECT_EQ(GetCapturedStdout(), test::OutputLines({"Load"}));

    EXPECT_TRUE(started.query.accepted);
    EXPECT_TRUE(started.loadAnswer);
    EXPECT_EQ(started.query.name, "Veerbolt plugin");
    const sim::Host& host = rig.HostDouble();
    EXPECT_EQ(host.HandleGetterCalls(), 1u);
    EXPECT_EQ(host.InterfaceRequests(), std::vector<std::uint32_t>{5});
    ASSERT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.Registrations()[0].handle, 42u);
    // Messages 0 and 1 reach the listener, which leaves them alone: no set-up yet.
    EXPECT_EQ(host.MessagesSent(),
              (std::vector<std::uint32_t>{sim::kPostLoadMessage, sim::kPostPostLoadMessage}));
    EXPECT_EQ(game_.AttachedSpellCastSinks(), 0u);
    EXPECT_EQ(game_.AttachedBowShotSinks(), 0u);
    EXPECT_FALSE(game_.SnapshotData() == image) << "the load patched no slot";

    CaptureStdout();
    rig.DeliverInputLoaded();
    EXPECT_EQ(GetCapturedStdout(), test::OutputLines({"Fixsight is not detected"}));
    EXPECT_EQ(game_.AttachedSpellCastSinks(), 1u);
    EXPECT_EQ(game_.AttachedBowShotSinks(), 1u);
    EXPECT_EQ(logs_.Read(), test::LogLines({"Load", "Fixsight is not detected"}));
}

TEST_F(HostStartUpTest, ARefusedPluginIsNeverLoadedAndIsUnloadedAtOnce) {
    const struct {
        const char* label;
        std::uint32_t runtime;
        std::uint32_t editor;
        const char* line;
    } cases[] = {
        {"the editor", sim::Host::kRuntime1_5_39, 1, test::kEditorLine},
        {"runtime 1.6.1170", 0x01064920, 0, test::kVersionLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sim::PluginRig& rig = StartRig();
        const std::vector<std::byte> image = game_.SnapshotData();
        sim::StartUpSettings settings;
        settings.runtimeVersion = c.runtime;
        settings.editor = c.editor;

        const sim::StartUpResult started = rig.StartUp(settings);

        EXPECT_FALSE(started.query.accepted);
        EXPECT_FALSE(started.loadAnswer);
        const sim::Host& host = rig.HostDouble();
        EXPECT_TRUE(host.InterfaceRequests().empty()) << "the load was called";
        EXPECT_TRUE(host.Registrations().empty());
        EXPECT_TRUE(host.MessagesSent().empty());
        EXPECT_TRUE(game_.SnapshotData() == image) << "a refused plug-in reached into the game";
        // Gone while the host still stands, and its log closed by its exit-time action.
        EXPECT_FALSE(host.ModuleLoaded());
        EXPECT_FALSE(sim::IsModuleLoaded(sim::PluginModulePath()));
        EXPECT_EQ(logs_.Read(), test::LogLines({c.line}));
    }
}

} // namespace
