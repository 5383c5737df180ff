// The nearest-target scan over actor lists from ten to a hundred thousand actors, each of which
// passes every check. The scan runs inside the module: a bow-shot event dispatched to the sink,
// with no companion target, runs it once.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/plugin_world.h"
#include "sim/game_layout.h"
#include "sim/image_symbols.h"

namespace bench {
namespace {

void Scan(benchmark::State& state) {
    const auto actors = static_cast<std::size_t>(state.range(0));
    PluginWorld world;
    AddScanCandidates(world.Game(), actors);
    for (auto _ : state) {
        world.Target(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What any scan of the same list must do: the five game calls for each actor, and the reads of
// its type code, flags and position, with no decisions. Shows how much of the cost per actor is
// the game's and its memory's.
void GameCalls(benchmark::State& state) {
    namespace layout = sim::layout;
    using LookupFn = void (*)(const std::uint32_t*, void**);
    using TestFn = std::uint8_t (*)(void*);
    using FlagTestFn = std::uint8_t (*)(void*, bool);
    using PairFn = std::uint8_t (*)(void*, void*);
    using ScratchFn = std::uint8_t (*)(void*, void*, void*);
    const auto actors = static_cast<std::size_t>(state.range(0));
    PluginWorld world(false);
    sim::Game& game = world.Game();
    AddScanCandidates(game, actors);
    const std::vector<std::uint32_t> handles = game.ActorListHandles();
    const auto at = [&](std::uintptr_t offset) { return game.ImageBase() + offset; };
    const auto lookup = reinterpret_cast<LookupFn>(at(layout::image::kLookupRefByHandle));
    const auto eligibilityTest1 = reinterpret_cast<PairFn>(at(layout::image::kEligibilityTest1));
    const auto eligibilityTest2 = reinterpret_cast<ScratchFn>(at(layout::image::kEligibilityTest2));
    void* player = game.Player().Reference();
    for (auto _ : state) {
        for (std::uint32_t handle : handles) {
            void* actor = nullptr;
            lookup(&handle, &actor);
            if (actor == nullptr || actor == player) {
                continue;
            }
            auto* const* table = layout::Get<void* const*>(actor, 0);
            std::uint64_t scratch;
            benchmark::DoNotOptimize(
                layout::Get<std::uint8_t>(actor, layout::reference::kTypeCode));
            benchmark::DoNotOptimize(reinterpret_cast<FlagTestFn>(
                table[layout::reference::kExclusionTestSlot])(actor, true));
            benchmark::DoNotOptimize(
                reinterpret_cast<TestFn>(table[layout::reference::kScanExclusionTestSlot])(actor));
            benchmark::DoNotOptimize(layout::Get<std::uint32_t>(actor, layout::actor::kFlags));
            benchmark::DoNotOptimize(eligibilityTest1(player, actor));
            benchmark::DoNotOptimize(eligibilityTest2(player, actor, &scratch));
            benchmark::DoNotOptimize(layout::Get<sim::Vec3>(actor, layout::reference::kPosition));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Scan)->Name("scan/actors")->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(GameCalls)->Name("scan/game calls")->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace
} // namespace bench
