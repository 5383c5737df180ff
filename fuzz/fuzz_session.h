#pragma once
// What the fuzz targets share: the plug-in module loaded once into the simulated game for the
// whole run (libFuzzer reads the module's coverage counters after every input, so the module
// must stay mapped), a way back to a known plug-in state at the start of every input, and values
// a game might hand over.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "fuzz/require.h"
#include "sim/game.h"
#include "sim/plugin_rig.h"

namespace fuzz {

// Ordinary values and the awkward ones: NaN, infinities, signed zeros, denormals, the largest
// and smallest floats, and arbitrary bit patterns.
float AwkwardFloat(FuzzedDataProvider& in);
sim::Vec3 AwkwardVector(FuzzedDataProvider& in);
bool IsFinite(sim::Vec3 v);

// The world a target builds once, with the plug-in started in it by Start through the rig (query,
// load and the input-loaded message, the companion lock-on module loaded first). The game records
// its calls and runs no physics. Made with new and never destroyed, like the module.
class Session {
public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    sim::Game& game;

    void Start();
    sim::PluginRig& Rig() { return *rig_; }

    // Homing on, the toggle not armed, no target, the game's records empty: as at game start.
    void ResetPluginState();
    // Whether homing is off, asked of the hook with `probe` (a projectile every projectile gate
    // passes): switched off, it calls nothing before the game's update.
    bool HomingOff();
    // Makes `target` (null: none) the target through a bow shot the companion answers.
    void SetTarget(void* target);

    sim::Projectile* probe = nullptr;

private:
    sim::PluginRig* rig_ = nullptr;
};

} // namespace fuzz
