#pragma once
// Base of the fixtures that drive the plug-in module through the host double: a freshly loaded
// plug-in in a host of its own, logging into a documents folder of the test's own.

#include <gtest/gtest.h>

#include <optional>

#include "sim/host.h"
#include "support/log_folder.h"

namespace test {

// The gate's refusal lines.
inline constexpr char kEditorLine[] = "loaded in editor, marking as incompatible";
inline constexpr char kVersionLine[] = "This plugin is not compatible with this versin of game.";

class PluginTest : public testing::Test {
protected:
    // Loads the plug-in anew, unloading an earlier one (which closes its log): its state starts as
    // at game start.
    sim::Host& StartHost() {
        host_.reset();
        return host_.emplace(sim::PluginModulePath());
    }
    void StopHost() { host_.reset(); }
    // As at game start: a fresh plug-in queried and loaded, then the set-up message that detects
    // the companion and attaches the sinks.
    void StartPlugin() {
        sim::Host& host = StartHost();
        ASSERT_TRUE(host.Query().accepted);
        ASSERT_TRUE(host.Load());
        host.SendMessage(6);
    }

    LogFolder logs_;
    std::optional<sim::Host> host_; // after logs_: unloaded before the folder is cleaned up
};

} // namespace test
