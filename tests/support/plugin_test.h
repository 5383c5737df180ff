#pragma once
// Base of the fixtures that drive the plug-in module through the rig: a freshly loaded plug-in in
// a host of its own, logging into a documents folder of the test's own. A step of the rig that
// goes wrong throws, and the test fails with its text (in SetUp, the test body is skipped).

#include <gtest/gtest.h>

#include <optional>

#include "sim/host.h"
#include "sim/plugin_rig.h"
#include "support/log_folder.h"

namespace test {

// The gate's refusal lines.
inline constexpr char kEditorLine[] = "loaded in editor, marking as incompatible";
inline constexpr char kVersionLine[] = "This plugin is not compatible with this versin of game.";

class PluginTest : public testing::Test {
protected:
    // Loads the plug-in anew, unloading an earlier one (which closes its log): its state starts as
    // at game start.
    sim::PluginRig& StartRig() {
        rig_.reset();
        return rig_.emplace();
    }
    // A fresh plug-in loaded for the host's steps one at a time.
    sim::Host& StartHost() { return StartRig().OpenHost(); }
    void StopHost() { rig_.reset(); }
    // As at game start: a fresh plug-in queried and loaded, then the input-loaded message that
    // detects the companion and attaches the sinks.
    sim::PluginRig& StartPlugin() {
        sim::PluginRig& rig = StartRig();
        rig.Start();
        return rig;
    }
    sim::PluginRig& Rig() { return *rig_; }

    LogFolder logs_;
    std::optional<sim::PluginRig> rig_; // after logs_: unloaded before the folder is cleaned up
};

} // namespace test
