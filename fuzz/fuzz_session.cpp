#include "fuzz/fuzz_session.h"

#include <bit>
#include <cmath>
#include <limits>

namespace fuzz {

float AwkwardFloat(FuzzedDataProvider& in) {
    using limits = std::numeric_limits<float>;
    switch (in.ConsumeIntegralInRange(0, 15)) {
    case 0:
        return limits::quiet_NaN();
    case 1:
        return limits::infinity();
    case 2:
        return -limits::infinity();
    case 3:
        return limits::denorm_min() * static_cast<float>(in.ConsumeIntegralInRange(-1000, 1000));
    case 4:
        return in.ConsumeBool() ? limits::max() : limits::lowest();
    case 5:
        return in.ConsumeBool() ? limits::min() : -limits::min();
    case 6:
        return in.ConsumeBool() ? 0.0f : -0.0f;
    case 7:
        return std::bit_cast<float>(in.ConsumeIntegral<std::uint32_t>());
    case 8:
        return in.ConsumeFloatingPointInRange(-1.0e30f, 1.0e30f);
    default:
        // Game-sized coordinates, the common case.
        return static_cast<float>(in.ConsumeIntegralInRange(-40000, 40000)) / 8.0f;
    }
}

sim::Vec3 AwkwardVector(FuzzedDataProvider& in) {
    const float x = AwkwardFloat(in);
    const float y = AwkwardFloat(in);
    return {x, y, AwkwardFloat(in)};
}

bool IsFinite(sim::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Session::Session() : game(sim::Game::Instance()) {
    game.Reset();
}

void Session::Start() {
    // Without a documents folder the plug-in runs on without a log file.
    unsetenv("HOME");
    // Never unloaded, not even at exit: libFuzzer's last report still reads its counters.
    rig_ = new sim::PluginRig;
    rig_->LoadCompanion();
    rig_->Start(); // a refusal ends the run with the rig's text
    probe = &game.SpawnProjectile({.position = {0.0f, 0.0f, 0.0f}, .velocity = {0.0f, 1.0f, 0.0f}});
    game.SetPhysics(false);
    game.SetRecording(true);
}

bool Session::HomingOff() {
    game.ClearCalls();
    game.CallProjectileSlot(sim::ProjectileClass::Arrow, probe->Object(), 0);
    return game.Calls().size() == 1;
}

void Session::SetTarget(void* target) {
    game.SetActorListHandles({}); // with no companion target, the scan finds no one
    rig_->AimAt(target);
}

void Session::ResetPluginState() {
    // Whether armed or not, a long press flips homing and leaves the toggle unarmed; its
    // notification says which way.
    if (rig_->LongPress() == sim::kHomingDisabledNotice) {
        rig_->SwitchHomingOn();
    }
    Require(!HomingOff(), "homing is back on");
    SetTarget(nullptr);
    game.ClearCalls();
    game.ClearNotifications();
}

} // namespace fuzz
