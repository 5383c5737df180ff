// The sandbox in a crowd: one bow shot among ten thousand to a hundred thousand actors, played
// with the real module and then reported, written as CSV and JSON, drawn and made a replay page.
// Every step of it is linear in the actors, so the time per actor stays flat from one size to the
// other; the ratio of the two is recorded in docs/performance.md.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench/every_output.h"
#include "sandbox/play/playback.h"
#include "sandbox/report/report.h"
#include "sandbox/scenario/scenario.h"
#include "sim/companion.h"
#include "sim/host.h"

namespace {

// Actors on a grid ahead of the player, every one eligible, the arrow flying through them.
sandbox::Scenario Crowd(std::size_t actors, int shots) {
    sandbox::Scenario scenario;
    scenario.name = "crowd";
    scenario.duration = 0.2 + 0.1 * shots;
    const std::size_t side = 300;
    for (std::size_t i = 0; i < actors; ++i) {
        sim::ActorDesc desc;
        desc.name = "actor " + std::to_string(i);
        desc.position = {static_cast<float>(i % side) * 150.0f - 22500.0f,
                         1000.0f + static_cast<float>(i / side) * 150.0f, 0.0f};
        scenario.actors.push_back(desc);
    }
    sandbox::Event message;
    message.type = sandbox::EventType::Message;
    scenario.timeline.push_back(message);
    for (int i = 0; i < shots; ++i) {
        sandbox::Event shot;
        shot.type = sandbox::EventType::Shoot;
        shot.at = 0.1 + 0.1 * i;
        shot.direction = {0.0f, 1.0f, 0.0f};
        shot.speed = sandbox::kDefaultArrowSpeed;
        shot.source = scenario.timeline.size();
        scenario.timeline.push_back(shot);
    }
    return scenario;
}

void Run(benchmark::State& state, int shots) {
    const auto actors = static_cast<std::size_t>(state.range(0));
    const sandbox::Scenario scenario = Crowd(actors, shots);
    const sandbox::Modules modules = {sim::PluginModulePath(), sim::CompanionModulePath()};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const sandbox::Playback playback = sandbox::Play(scenario, modules);
        const sandbox::Report report = sandbox::BuildReport(playback);
        bytes = bench::WriteEveryOutput(report);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["actors"] = static_cast<double>(actors);
    state.counters["output_bytes"] = static_cast<double>(bytes);
    // Seconds per actor, per run.
    state.counters["per_actor"] = benchmark::Counter(static_cast<double>(actors),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void OneShot(benchmark::State& state) {
    Run(state, 1);
}
void TwentyShots(benchmark::State& state) {
    Run(state, 20);
}

BENCHMARK(OneShot)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(TwentyShots)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
