/*
 * Drives the host double and the companion double through the steps the host and a player would
 * take. Any answer that differs from what the game expects becomes a RigError. Start runs StartUp,
 * checks the query and then the load, and only then delivers the input-loaded message. LongPress
 * sends two controls to Game::Instance() and reads the notification the second one produced, which
 * SwitchHoming compares with the expected text.
 */
#include "sim/plugin_rig.h"

#include "sim/game.h"

namespace sim {

// The companion starts unloaded and the host starts with the module not yet loaded; each loads
// later, on request.
PluginRig::PluginRig(const std::string& modulePath, const std::string& companionPath)
    : companion_(false, companionPath), host_(modulePath, /*loadNow=*/false) {}

// Members are destroyed in reverse order of declaration, so host_ goes before companion_.
PluginRig::~PluginRig() = default;

void PluginRig::Deliver(std::uint32_t type) {
    host_.SendMessage(type);
}

void PluginRig::Start() {
    const StartUpResult started = StartUp();
    if (!started.query.accepted) {
        throw RigError("the plug-in refused the query of runtime 1.5.39 outside the editor");
    }
    if (!started.loadAnswer) {
        throw RigError("the plug-in's load said false");
    }
    DeliverInputLoaded();
}

Host& PluginRig::OpenHost() {
    if (!host_.Opened()) {
        host_.Open();
    }
    return host_;
}

Companion& PluginRig::LoadCompanion() {
    companion_.Load();
    return companion_;
}

void PluginRig::SetCompanionTarget(const void* reference) {
    if (!companion_.Loaded()) {
        throw RigError("the companion lock-on module is not loaded: LoadCompanion first");
    }
    companion_.SetTarget(const_cast<void*>(reference));
}

void PluginRig::AimAt(const void* reference) {
    SetCompanionTarget(reference);
    Game::Instance().DispatchBowShotEvent(nullptr);
}

std::string PluginRig::LongPress() {
    Game& game = Game::Instance();
    // Counted before the press, so the check below can demand exactly one new notification.
    const std::size_t shown = game.Notifications().size();
    if (game.SendControl(1.0f, 0.0f) != Game::kToggleHandlerResult) {
        throw RigError("the press did not reach the game's toggle handler");
    }
    if (game.SendControl(1.0f, kLongHoldTime) != Game::kNotificationResult) {
        throw RigError("the long press showed no notification");
    }
    if (game.Notifications().size() != shown + 1) {
        throw RigError("the long press's notification was not recorded: the game must record");
    }
    return game.Notifications().back();
}

void PluginRig::SwitchHomingOff() {
    SwitchHoming(kHomingDisabledNotice);
}

void PluginRig::SwitchHomingOn() {
    SwitchHoming(kHomingEnabledNotice);
}

void PluginRig::SwitchHoming(const char* expectedNotice) {
    const std::string notice = LongPress();
    if (notice != expectedNotice) {
        throw RigError("the long press showed \"" + notice + "\", not \"" + expectedNotice + "\"");
    }
}

} // namespace sim
