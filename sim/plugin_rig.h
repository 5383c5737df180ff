#pragma once
// The plug-in started in the simulated game as the SKSE64 host starts it, and driven as a player
// drives it: one way for the tests, the benchmarks, the fuzzers and the sandbox. The host double
// runs the host's start-up (the module loaded, queried and loaded, messages 0 and 1; on Windows
// inside a DLL's start-up) and later sends the input-loaded message; the toggle control is held
// down like a player's finger; the companion lock-on double names the target.
//
// A step that does not go as the game expects throws RigError: a test reports it as a failure, a
// benchmark or a fuzzer stops with its text.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "sim/companion.h"
#include "sim/host.h"

namespace sim {

// The toggle's notifications, byte for byte.
inline constexpr char kHomingDisabledNotice[] = "Veerbolt has been disabled.";
inline constexpr char kHomingEnabledNotice[] = "Veerbolt has been enabled.";

// A hold time past the toggle's threshold of 2.0.
inline constexpr float kLongHoldTime = 2.5f;

class RigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginRig {
public:
    // Loads nothing yet: the start-up, or the first step taken one at a time, loads the module
    // (static initialisation runs against Game::Instance() as it is then). The companion lock-on
    // module (at `companionPath`) is not loaded either: LoadCompanion before the input-loaded
    // message makes the plug-in detect it.
    explicit PluginRig(const std::string& modulePath = PluginModulePath(),
                       const std::string& companionPath = CompanionModulePath());
    ~PluginRig(); // unloads the plug-in, then the companion
    PluginRig(const PluginRig&) = delete;
    PluginRig& operator=(const PluginRig&) = delete;

    // --- Start-up as the host makes it -------------------------------------------------------
    // As at game start: the host's start-up (the plug-in must accept the query and its load must
    // say true), then the input-loaded message. Throws RigError when the plug-in refuses.
    void Start();
    // The host's start-up alone, in the host's order; the input-loaded message is the caller's.
    StartUpResult StartUp(const StartUpSettings& settings = {}) { return host_.StartUp(settings); }
    // Delivers a message of any type from "SKSE" to the plug-in's listener.
    void Deliver(std::uint32_t type);
    void DeliverInputLoaded() { Deliver(kInputLoadedMessage); }

    // --- Start-up one step at a time, stricter than the host ---------------------------------
    // The host double with the module loaded, for steps that the host would not take in this
    // order or with these records (see host.h). Not after StartUp.
    Host& OpenHost();
    Host& HostDouble() { return host_; }
    QueryResult Query(std::uint32_t runtimeVersion = Host::kRuntime1_5_39, std::uint32_t editor = 0,
                      std::uint32_t handle = 42) {
        return OpenHost().Query(runtimeVersion, editor, handle);
    }
    bool Load(bool messaging = true) { return OpenHost().Load(messaging); }

    // --- The companion lock-on plug-in -------------------------------------------------------
    // Loads fixsight.dll (no-op when loaded); throws std::runtime_error when it can't. The
    // plug-in sees it at the next input-loaded message.
    Companion& LoadCompanion();
    Companion& CompanionModule() { return companion_; }
    // What the companion names as its lock-on target (null: none). Throws when it is not loaded.
    void SetCompanionTarget(const void* reference);
    // The companion names `reference`, then a bow shot (no arrow) lets the plug-in take it: the
    // target of every projectile from now on. With null, the bow-shot sink falls back to the scan.
    void AimAt(const void* reference);

    // --- The toggle control, as a player presses it ------------------------------------------
    // A press that begins (the game's own handler receives it) and is then held past the
    // threshold. Returns the notification the plug-in showed. Throws when the press did not reach
    // the game's handler or no notification came; the game must be recording (notifications are
    // recorded only then).
    std::string LongPress();
    // A long press that must switch homing off (or on): throws when the notification says
    // otherwise, that is when homing already was in that state.
    void SwitchHomingOff();
    void SwitchHomingOn();

private:
    void SwitchHoming(const char* expectedNotice);

    Companion companion_; // before host_: the plug-in is unloaded first
    Host host_;
};

} // namespace sim
