// The toggle hook per control event against the same raw slot call with the slot as the game
// ships it.

#include <benchmark/benchmark.h>

#include "bench/plugin_world.h"

namespace bench {
namespace {

void Events(benchmark::State& state, sim::Game& game, float pressValue, float holdTime) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.SendControl(pressValue, holdTime));
    }
}

void UnpatchedSlot(benchmark::State& state) {
    PluginWorld world(false);
    Events(state, world.Game(), 1.0f, 1.0f);
}

// Held, armed, not yet long: the event most often seen, consumed.
void HeldEvent(benchmark::State& state) {
    PluginWorld world;
    world.Game().SendControl(1.0f, 0.0f);
    Events(state, world.Game(), 1.0f, 1.0f);
}

// A press begins: handed to the game's handler.
void PressBegin(benchmark::State& state) {
    PluginWorld world;
    Events(state, world.Game(), 1.0f, 0.0f);
}

// A press-begin and a long press: homing flips, with a notification. Two events an iteration.
void Toggle(benchmark::State& state) {
    PluginWorld world;
    sim::Game& game = world.Game();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game.SendControl(1.0f, 0.0f));
        benchmark::DoNotOptimize(game.SendControl(1.0f, 2.5f));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

BENCHMARK(UnpatchedSlot)->Name("toggle/unpatched slot");
BENCHMARK(HeldEvent)->Name("toggle/held");
BENCHMARK(PressBegin)->Name("toggle/press begins");
BENCHMARK(Toggle)->Name("toggle/press and long press");

} // namespace
} // namespace bench
