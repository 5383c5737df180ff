#pragma once
// The plug-in module in the simulated game, as the benchmarks and the instruction-count workload
// drive it: loaded by the host double as at game start, reached only through raw slot calls, with
// the game's functions made as cheap as the simulation can make them.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "sim/steering_scene.h"

namespace bench {

// The value every benchmarked update passes; the hook only hands it on.
inline constexpr std::uint64_t kUpdateValue = 0x8000000F00000123ull;

// A fresh game; with `withPlugin`, the plug-in started in it by the rig (query, load, input-loaded
// message) with the companion lock-on module loaded, so that a shot can make any actor the target.
// Its start-up lines go nowhere, and with no HOME it writes no log file. Recording and physics are
// off.
class PluginWorld {
public:
    explicit PluginWorld(bool withPlugin = true);
    ~PluginWorld();
    PluginWorld(const PluginWorld&) = delete;
    PluginWorld& operator=(const PluginWorld&) = delete;

    sim::Game& Game() { return game_; }
    // Null in a world without the plug-in.
    sim::PluginRig* Rig() { return rig_ ? &*rig_ : nullptr; }
    // A bow shot that the companion answers with `actor` (null: the scan decides).
    void Target(const sim::Actor* actor);

private:
    sim::Game& game_;
    std::optional<sim::PluginRig> rig_;
};

// The steering scene placed in `world` (the target shot at, homing switched off if asked, the
// projectile spawned), with nothing recorded afterwards. Returns the object the update slot is
// called with.
void* BuildScene(PluginWorld& world, const sim::SteeringScene& scene);

// `count` actors that pass every check of the scan, at distinct distances from the player, in
// the actor list in order. They have no scene nodes: the scan never asks for one.
void AddScanCandidates(sim::Game& game, std::size_t count);

} // namespace bench
