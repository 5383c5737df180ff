// Text of any length: a scenario whose actor, spell and description hold names of megabytes,
// read, played with the real module, reported, and written as every output; and each step that
// handles a name on its own. Every one of them is linear in the text's length, so the time per
// megabyte stays flat from 4 MB to 32 MB; docs/performance.md records the ratio.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "bench/every_output.h"
#include "sandbox/common/columns.h"
#include "sandbox/common/json_writer.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/play/playback.h"
#include "sandbox/report/report.h"
#include "sandbox/scenario/scenario_parser.h"
#include "sim/companion.h"
#include "sim/host.h"

namespace {

constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// A name of `bytes` bytes in several scripts, with a hidden character now and then.
std::string LongName(std::size_t bytes) {
    const std::string piece = "wolf \u72FC J\u00F6rmungandr gh\u200Bost ";
    std::string name;
    name.reserve(bytes + piece.size());
    while (name.size() < bytes) {
        name += piece;
    }
    return name;
}

void PerMegabyte(benchmark::State& state, std::size_t bytes) {
    state.counters["megabytes"] = static_cast<double>(bytes) / kMegabyte;
    state.counters["per_megabyte"] = benchmark::Counter(
        static_cast<double>(bytes) / kMegabyte,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole program's work but the disk: the name is an actor's, which a shot chooses and an
// arrow hits, a spell's and the description.
void WholeScenario(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
    const std::string name = sandbox::Quote(LongName(bytes / 3));
    const std::string json = R"({"duration": 1, "description": )" + name + R"(,
        "actors": [{"name": )" +
                             name + R"(, "position": [0, 800, 0]}],
        "spells": [{"name": )" +
                             name + R"(}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"},
                     {"at": 0.2, "type": "cast", "spell": )" +
                             name + R"(}]})";
    const sandbox::Modules modules = {sim::PluginModulePath(), sim::CompanionModulePath()};
    std::size_t written = 0;
    for (auto _ : state) {
        const sandbox::Playback playback =
            sandbox::Play(sandbox::ParseScenario(json, "long"), modules);
        const sandbox::Report report = sandbox::BuildReport(playback);
        written = bench::WriteEveryOutput(report);
        benchmark::DoNotOptimize(written);
    }
    state.counters["output_megabytes"] = static_cast<double>(written) / kMegabyte;
    PerMegabyte(state, json.size());
}

// Each step on its own, over the whole name.
template <class Step>
void EachStep(benchmark::State& state, Step step) {
    const std::string name = LongName(static_cast<std::size_t>(state.range(0)) * kMegabyte);
    for (auto _ : state) {
        benchmark::DoNotOptimize(step(name));
    }
    PerMegabyte(state, name.size());
}

void Printable(benchmark::State& state) {
    EachStep(state, [](const std::string& name) { return sandbox::Printable(name); });
}
void Columns(benchmark::State& state) {
    EachStep(state, [](const std::string& name) { return sandbox::ColumnsOf(name); });
}
void Wrap(benchmark::State& state) {
    EachStep(state, [](const std::string& name) { return sandbox::Wrap(name, 96).size(); });
}
void JsonString(benchmark::State& state) {
    EachStep(state, [](const std::string& name) { return sandbox::Quote(name); });
}

BENCHMARK(WholeScenario)
    ->Arg(4)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(Printable)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(Columns)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(Wrap)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonString)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
