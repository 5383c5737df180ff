#pragma once
// The plug-in module in the simulated game, as the benchmarks and the instruction-count workload
// drive it: loaded by the host double as at game start, reached only through raw slot calls, with
// the game's functions made as cheap as the simulation can make them.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "sim/companion.h"
#include "sim/game.h"
#include "sim/host.h"

namespace bench {

// The value every benchmarked update passes; the hook only hands it on.
inline constexpr std::uint64_t kUpdateValue = 0x8000000F00000123ull;

// A fresh game; with `withPlugin`, the plug-in loaded into it (query, load, set-up message) after
// the companion lock-on module, so that a shot can make any actor the target. Its start-up lines
// go nowhere, and with no HOME it writes no log file. Recording and physics are off.
class PluginWorld {
public:
    explicit PluginWorld(bool withPlugin = true);
    ~PluginWorld();
    PluginWorld(const PluginWorld&) = delete;
    PluginWorld& operator=(const PluginWorld&) = delete;

    sim::Game& Game() { return game_; }
    // A bow shot that the companion answers with `actor` (null: the scan decides).
    void Target(const sim::Actor* actor);
    void SwitchHomingOff();

private:
    sim::Game& game_;
    sim::Companion companion_;
    std::optional<sim::Host> host_;
};

// A projectile in flight and a target ahead of it off its line, with every gate passing.
struct SteeringScene {
    sim::ActorDesc target;
    sim::ProjectileDesc projectile;
    bool targetSet = true;
    bool nullProjectile = false;
    bool homingOff = false;
};
SteeringScene SteerableScene();

// The scene built in `world`: the target shot at, the projectile spawned, homing switched off if
// asked. Returns the object the update slot is called with.
void* BuildScene(PluginWorld& world, const SteeringScene& scene);

// `count` actors that pass every check of the scan, at distinct distances from the player, in
// the actor list in order. They have no scene nodes: the scan never asks for one.
void AddScanCandidates(sim::Game& game, std::size_t count);

} // namespace bench
