// The simulated world stepping projectiles, as the sandbox runs it: arrows and spell missiles
// steered at a distant target, physics on, with and without the plug-in. One item is one
// projectile update.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "bench/plugin_world.h"

namespace bench {
namespace {

constexpr int kProjectiles = 256;
constexpr double kLifetime = 10.0;

// A target out of reach and a volley that flies until its lifetime ends.
std::unique_ptr<PluginWorld> Volley(bool withPlugin) {
    auto world = std::make_unique<PluginWorld>(withPlugin);
    sim::Game& game = world->Game();
    game.SetPhysics(true);
    sim::ActorDesc target;
    target.position = {0.0f, 1.0e6f, 0.0f};
    target.inActorList = false;
    const sim::Actor& actor = game.AddActor(target);
    if (withPlugin) {
        world->Target(&actor);
    }
    for (int i = 0; i < kProjectiles; ++i) {
        sim::ProjectileDesc desc;
        desc.projectileClass =
            i % 2 == 0 ? sim::ProjectileClass::Arrow : sim::ProjectileClass::Missile;
        desc.position = {static_cast<float>(i), 0.0f, 100.0f};
        desc.velocity = {0.0f, 3000.0f, 10.0f};
        desc.lifetime = static_cast<float>(kLifetime);
        game.SpawnProjectile(desc);
    }
    return world;
}

void Stepping(benchmark::State& state, bool withPlugin) {
    auto world = Volley(withPlugin);
    const auto stepsPerVolley = static_cast<std::int64_t>(kLifetime * 60.0) - 1;
    std::int64_t steps = 0;
    for (auto _ : state) {
        if (steps == stepsPerVolley) {
            // A fresh volley keeps every projectile flying and the tracks short.
            state.PauseTiming();
            world.reset();
            world = Volley(withPlugin);
            steps = 0;
            state.ResumeTiming();
        }
        world->Game().Step();
        ++steps;
    }
    state.SetItemsProcessed(state.iterations() * kProjectiles);
}

BENCHMARK_CAPTURE(Stepping, without_plugin, false)->Name("world/without plug-in");
BENCHMARK_CAPTURE(Stepping, with_plugin, true)->Name("world/with plug-in");

} // namespace
} // namespace bench
