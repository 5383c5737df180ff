// The projectile hook against its floors: the same raw slot call with the slot as the game ships
// it (an empty game update behind it), and, for a steered update, the math it cannot avoid and the
// game functions it must call.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "bench/plugin_world.h"
#include "sim/game_layout.h"
#include "sim/steering_scene.h"

namespace bench {
namespace {

using sim::ProjectileClass;
namespace layout = sim::layout;

void CallSlotLoop(benchmark::State& state, sim::Game& game, void* object) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            game.CallProjectileSlot(ProjectileClass::Arrow, object, kUpdateValue));
    }
}

void UnpatchedSlot(benchmark::State& state) {
    PluginWorld world(false);
    void* object = BuildScene(world, sim::SteeringScene{});
    CallSlotLoop(state, world.Game(), object);
}

void Gate(benchmark::State& state, sim::GateFailure failure) {
    PluginWorld world;
    sim::Game& game = world.Game();
    void* object = BuildScene(world, sim::WithGateFailure(failure));
    const sim::Projectile& projectile = *game.Projectiles().front();
    const sim::Vec3 before = projectile.Velocity();
    game.CallProjectileSlot(ProjectileClass::Arrow, object, kUpdateValue);
    const sim::Vec3 after = projectile.Velocity();
    if (std::memcmp(&before, &after, sizeof before) != 0) {
        state.SkipWithError("the scene steers: its gate does not fail");
        return;
    }
    CallSlotLoop(state, game, object);
}

void Steered(benchmark::State& state) {
    PluginWorld world;
    sim::Game& game = world.Game();
    void* object = BuildScene(world, sim::SteeringScene{});
    const sim::Vec3 before = game.Projectiles().front()->Velocity();
    game.CallProjectileSlot(ProjectileClass::Arrow, object, kUpdateValue);
    if (game.Projectiles().front()->Velocity().x == before.x) {
        state.SkipWithError("the scene does not steer");
        return;
    }
    CallSlotLoop(state, game, object);
}

template <class Fn>
Fn RawSlot(const void* object, std::size_t slot) {
    return reinterpret_cast<Fn>(layout::Get<void* const*>(object, 0)[slot]);
}

// The six game functions a steered update calls besides the game's update, in its order, on the
// same objects.
void SteeredGameCalls(benchmark::State& state) {
    using SceneNodeFn = void* (*)(void*);
    using ExclusionFn = std::uint8_t (*)(void*, bool);
    using FindNodeFn = void* (*)(void*, const char* const*);
    PluginWorld world(false);
    void* projectile = BuildScene(world, sim::SteeringScene{});
    void* target = world.Game().Actors().back()->Reference();
    void* entry =
        layout::Get<void*>(layout::Get<void*>(layout::Get<void*>(target, layout::actor::kAimLink),
                                              layout::aim_link::kNext),
                           layout::aim_link::kEntry);
    const auto* name = reinterpret_cast<const char* const*>(static_cast<std::byte*>(entry) +
                                                            layout::aim_entry::kNameHolder);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RawSlot<SceneNodeFn>(projectile, layout::reference::kGetSceneNodeSlot)(projectile));
        benchmark::DoNotOptimize(
            RawSlot<SceneNodeFn>(target, layout::reference::kGetSceneNodeSlot)(target));
        benchmark::DoNotOptimize(
            RawSlot<ExclusionFn>(target, layout::reference::kExclusionTestSlot)(target, true));
        void* node = RawSlot<SceneNodeFn>(target, layout::reference::kGetSceneNodeSlot)(target);
        benchmark::DoNotOptimize(
            RawSlot<FindNodeFn>(node, layout::scene_node::kFindNodeByNameSlot)(node, name));
        benchmark::DoNotOptimize(
            RawSlot<SceneNodeFn>(projectile, layout::reference::kGetSceneNodeSlot)(projectile));
    }
}

// What a steered update must compute whatever the code around it: the speed and the distance
// (two sqrtf), the three quotients of the direction, the two angles (asinf, atan2f), the matrix's
// sqrt and its two quotients, and the speed put back. The inputs are reloaded every time, as the
// hook reads them from the projectile.
void UnavoidableMath(benchmark::State& state) {
    const sim::SteeringScene scene;
    struct {
        sim::Vec3 velocity;
        sim::Vec3 offset;
    } in{scene.velocity,
         {scene.aimPoint.x - scene.position.x, scene.aimPoint.y - scene.position.y,
          scene.aimPoint.z - scene.position.z}};
    float out[12];
    for (auto _ : state) {
        benchmark::DoNotOptimize(in);
        const sim::Vec3 v = in.velocity;
        const sim::Vec3 o = in.offset;
        const float speed = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
        const float distance = std::sqrt((o.x * o.x + o.y * o.y) + o.z * o.z);
        const float x = o.x / distance;
        const float y = o.y / distance;
        const float z = o.z / distance;
        out[0] = std::asin(z);
        out[1] = std::atan2(x, y);
        const double d = std::sqrt(1.0 - static_cast<double>(z) * z);
        const double bd = y / d;
        const double ad = -static_cast<double>(x) / d;
        out[2] = static_cast<float>(bd);
        out[3] = static_cast<float>(ad);
        out[4] = static_cast<float>(ad * z);
        out[5] = static_cast<float>(-(bd * z));
        out[6] = static_cast<float>(d);
        out[7] = x * speed;
        out[8] = y * speed;
        out[9] = z * speed;
        benchmark::DoNotOptimize(out);
    }
}

[[maybe_unused]] const bool kRegistered = [] {
    benchmark::RegisterBenchmark("hook/unpatched slot", UnpatchedSlot);
    // Every gate failure the simulated game can play, each alone, in the hook's order.
    for (const sim::GateFailureCase& gate : sim::kGateFailures) {
        if (gate.inSimulatedGame) {
            benchmark::RegisterBenchmark((std::string("hook/gate/") + gate.name).c_str(), Gate,
                                         gate.failure);
        }
    }
    benchmark::RegisterBenchmark("hook/steered", Steered);
    benchmark::RegisterBenchmark("hook/steered game calls", SteeredGameCalls);
    benchmark::RegisterBenchmark("hook/unavoidable math", UnavoidableMath);
    return true;
}();

} // namespace
} // namespace bench
