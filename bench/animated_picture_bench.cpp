// The animated picture against the still one, from the same played scenario: the built-in
// scenario; forty arrows that fly their whole ten seconds up into the sky, as many keyframes as
// an animated picture holds within its limit; and a crowd of 100,000 actors with twenty shots,
// whose thousand drawn actors and forty names it draws twice. Its bytes are counted beside;
// docs/performance.md records the times, their ratio and the sizes.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>

#include "sandbox/picture/svg_writer.h"
#include "sandbox/play/playback.h"
#include "sandbox/report/report.h"
#include "sandbox/scenario/default_scenario.h"
#include "sandbox/scenario/scenario_parser.h"
#include "sim/companion.h"
#include "sim/host.h"

namespace {

std::string Volley() {
    std::string timeline = R"([{"at": 0, "type": "message"})";
    for (int i = 0; i < 40; ++i) {
        timeline += R"(, {"at": )" + std::to_string(0.05 * i) +
                    R"(, "type": "shoot", "direction": [)" + std::to_string(0.1 * (i % 7 - 3)) +
                    ", 1, 0.3]}";
    }
    return R"({"duration": 12, "timeline": )" + timeline + "]}";
}

// Actors scattered on a 40,000-unit square ahead of the player, twenty arrows shot among them.
std::string Crowd() {
    std::string actors;
    unsigned seed = 17;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 400000u) / 10.0;
    };
    for (int i = 0; i < 100000; ++i) {
        actors += std::string(i == 0 ? "" : ",") + R"({"name": "actor )" + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(next() - 20000.0) + ", " +
                  std::to_string(next()) + ", 0]}";
    }
    std::string timeline = R"([{"at": 0, "type": "message"})";
    for (int i = 1; i <= 20; ++i) {
        timeline += R"(, {"at": )" + std::to_string(0.1 * i) + R"(, "type": "shoot"})";
    }
    return R"({"duration": 3, "actors": [)" + actors + "], \"timeline\": " + timeline + "]}";
}

// Each scenario played once, its report kept with what it reads.
const sandbox::Report& Played(const std::string& json) {
    struct Played {
        sandbox::Playback playback;
        sandbox::Report report;
    };
    static std::map<std::string, Played> played;
    auto found = played.find(json);
    if (found == played.end()) {
        const sandbox::Modules modules = {sim::PluginModulePath(), sim::CompanionModulePath()};
        found = played.emplace(json, Played{}).first;
        found->second.playback = sandbox::Play(sandbox::ParseScenario(json, "bench"), modules);
        found->second.report = sandbox::BuildReport(found->second.playback);
    }
    return found->second.report;
}

template <typename Draw>
void Picture(benchmark::State& state, const std::string& json, Draw draw) {
    const sandbox::Report& report = Played(json);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = draw(report).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void Still(benchmark::State& state, const std::string& json) {
    Picture(state, json, [](const sandbox::Report& r) { return sandbox::TrajectorySvg(r); });
}
void Animated(benchmark::State& state, const std::string& json) {
    Picture(state, json, [](const sandbox::Report& r) { return sandbox::AnimatedSvg(r); });
}

const std::string kBuiltIn(sandbox::DefaultScenarioJson());
const std::string kVolley = Volley();
const std::string kCrowd = Crowd();

BENCHMARK_CAPTURE(Still, built_in, kBuiltIn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Animated, built_in, kBuiltIn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Still, forty_arrows, kVolley)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Animated, forty_arrows, kVolley)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Still, crowd, kCrowd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Animated, crowd, kCrowd)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
