// The host handshake through the module's exports, as the SKSE64 host performs it.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "support/plugin_test.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using test::kEditorLine;
using test::kVersionLine;

constexpr std::uint32_t kRuntime = sim::Host::kRuntime1_5_39;
// The handle a listener is registered under when Load runs without a prior Query: all bits set.
constexpr std::uint32_t kUnsetHandle = 0xFFFFFFFF;
constexpr char kNoMessagingLine[] = "Messaging interface not available; homing stays inactive";

class HandshakeTest : public test::PluginTest {};

TEST_F(HandshakeTest, QueryAcceptsOnlyRuntime1_5_39OutsideTheEditor) {
    struct Case {
        const char* label;
        std::uint32_t runtime;
        std::uint32_t editor;
        bool accepted;
        const char* line; // the one log line, if any
    };
    const Case cases[] = {
        {"the game, runtime 1.5.39", kRuntime, 0, true, nullptr},
        {"the editor", kRuntime, 1, false, kEditorLine},
        {"editor flag with only the top bit", kRuntime, 0x80000000, false, kEditorLine},
        {"the editor wins over a wrong runtime", 0x01060280, 1, false, kEditorLine},
        {"sub-build 1", kRuntime | 0x1, 0, false, kVersionLine},
        {"runtime 1.5.38", 0x01050260, 0, false, kVersionLine},
        {"runtime 1.5.97", 0x01050610, 0, false, kVersionLine},
        {"top bit set", kRuntime | 0x80000000, 0, false, kVersionLine},
        {"zero", 0, 0, false, kVersionLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        sim::Host& host = StartHost();

        CaptureStdout();
        // A distinctive handle the host hands out, checked again after Load to show it was kept.
        const sim::QueryResult result = host.Query(c.runtime, c.editor, 0x00C0FFEE);
        const std::string output = GetCapturedStdout();

        EXPECT_EQ(result.accepted, c.accepted);
        // The descriptor is filled whatever the answer, and only its own fields.
        EXPECT_EQ(result.descriptorVersion, 1u);
        EXPECT_EQ(result.name, "Veerbolt plugin");
        EXPECT_EQ(result.pluginVersion, 1u);
        // Bytes 4 to 7 must still hold the host's filler: the plug-in writes only its own
        // descriptor fields.
        EXPECT_EQ(result.descriptorBytes4To7, sim::Host::kDescriptorFiller);
        // The handle getter is called exactly once per query, refused or not.
        EXPECT_EQ(host.HandleGetterCalls(), 1u);
        if (c.line == nullptr) {
            EXPECT_EQ(output, "");
            // An accepted query logs nothing, yet the log file exists and is empty.
            EXPECT_EQ(logs_.Read(), "");
        } else {
            EXPECT_EQ(output, test::OutputLines({c.line}));
            EXPECT_EQ(logs_.Read(), test::LogLines({c.line}));
        }

        // The handle was kept even by a refusal: the listener is registered under it.
        host.Load();
        ASSERT_EQ(host.Registrations().size(), 1u);
        EXPECT_EQ(host.Registrations()[0].handle, 0x00C0FFEEu);
    }
}

TEST_F(HandshakeTest, LoadWithoutQueryRegistersTheListenerUnderTheUnsetHandle) {
    sim::Host& host = StartHost();

    CaptureStdout();
    EXPECT_TRUE(host.Load());
    EXPECT_EQ(GetCapturedStdout(), test::OutputLines({"Load"}));

    // Exactly one interface request, the same id 5 asked for in the run without messaging below.
    EXPECT_EQ(host.InterfaceRequests(), std::vector<std::uint32_t>{5});
    ASSERT_EQ(host.Registrations().size(), 1u);
    const sim::ListenerRegistration& registration = host.Registrations()[0];
    EXPECT_EQ(registration.handle, kUnsetHandle);
    EXPECT_EQ(registration.sender, "SKSE");
    // The listener is a function of its own, distinct from both exports.
    EXPECT_NE(registration.listener, nullptr);
    EXPECT_NE(registration.listener, host.Export("SKSEPlugin_Query"));
    EXPECT_NE(registration.listener, host.Export("SKSEPlugin_Load"));
}

TEST_F(HandshakeTest, OrdinaryRunLogsLoad) {
    sim::PluginRig& rig = StartRig();

    CaptureStdout();
    rig.Start();
    // The input-loaded message adds the companion detection line.
    EXPECT_EQ(GetCapturedStdout(), test::OutputLines({"Load", "Fixsight is not detected"}));
    EXPECT_EQ(logs_.Read(), test::LogLines({"Load", "Fixsight is not detected"}));
}

TEST_F(HandshakeTest, MessagesOtherThanInputLoadedAreIgnored) {
    sim::Game& game = sim::Game::Instance();
    game.Reset();
    sim::PluginRig& rig = StartRig();
    rig.Query();
    rig.Load();
    // A snapshot of the log after Load; value_or keeps the comparison meaningful even if no file
    // exists.
    const std::string logAfterLoad = logs_.Read().value_or("(no log)");
    // Cleared so only calls made by the deliveries below are counted.
    game.ClearCalls();

    // Data loaded (8) among them: the set-up waits for input loaded (6).
    for (const std::uint32_t type : {sim::kPostLoadMessage, sim::kPostPostLoadMessage, 2u, 3u, 4u,
                                     5u, 7u, sim::kDataLoadedMessage, 0x106u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(type);
        CaptureStdout();
        rig.Deliver(type);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_EQ(logs_.Read(), logAfterLoad);
        // No set-up either: not a sink attached, not even the event sources asked for.
        EXPECT_EQ(game.AttachedSpellCastSinks(), 0u);
        EXPECT_EQ(game.AttachedBowShotSinks(), 0u);
        EXPECT_TRUE(game.Calls().empty());
    }

    // The same rig and game do show the set-up of the input-loaded message.
    rig.DeliverInputLoaded();
    EXPECT_EQ(game.AttachedSpellCastSinks(), 1u);
    EXPECT_EQ(game.AttachedBowShotSinks(), 1u);
}

TEST_F(HandshakeTest, LoadWithoutMessagingInterfaceRegistersNothingAndSaysSo) {
    sim::Host& host = StartHost();
    host.Query();

    CaptureStdout();
    EXPECT_TRUE(host.Load(/*messaging=*/false));
    const std::string output = GetCapturedStdout();

    // The interface is still requested; only its absence stops registration.
    EXPECT_EQ(host.InterfaceRequests(), std::vector<std::uint32_t>{5});
    EXPECT_TRUE(host.Registrations().empty());
    // The missing interface is logged after "Load", on standard output and in the file alike.
    EXPECT_EQ(output, test::OutputLines({"Load", kNoMessagingLine}));
    EXPECT_EQ(logs_.Read(), test::LogLines({"Load", kNoMessagingLine}));
}

} // namespace
