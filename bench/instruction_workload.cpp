// A fixed workload for instruction counts under callgrind: one kind of call, repeated, inside
// MeasuredWorkload alone (run callgrind with --toggle-collect=MeasuredWorkload), so that loading
// the module and building the world stay out of the counts.
//
//   veerbolt_instruction_workload off|steered|scan|toggle COUNT
//
// off: COUNT updates with homing switched off; steered: COUNT fully steered updates; scan: COUNT
// bow shots, each scanning kScanActors actors that pass every check; toggle: COUNT held events.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/plugin_world.h"

namespace {

constexpr std::size_t kScanActors = 1000;

enum class Mode { Off, Steered, Scan, Toggle };

struct Workload {
    bench::PluginWorld* world;
    void* projectile;
    Mode mode;
    long count;
};

} // namespace

extern "C" __attribute__((noinline)) void MeasuredWorkload(const Workload& w) {
    sim::Game& game = w.world->Game();
    for (long i = 0; i < w.count; ++i) {
        switch (w.mode) {
        case Mode::Off:
        case Mode::Steered:
            game.CallProjectileSlot(sim::ProjectileClass::Arrow, w.projectile, bench::kUpdateValue);
            break;
        case Mode::Scan:
            w.world->Target(nullptr);
            break;
        case Mode::Toggle:
            game.SendControl(1.0f, 1.0f);
            break;
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s off|steered|scan|toggle COUNT\n", argv[0]);
        return 2;
    }
    Mode mode;
    if (std::strcmp(argv[1], "off") == 0) {
        mode = Mode::Off;
    } else if (std::strcmp(argv[1], "steered") == 0) {
        mode = Mode::Steered;
    } else if (std::strcmp(argv[1], "scan") == 0) {
        mode = Mode::Scan;
    } else if (std::strcmp(argv[1], "toggle") == 0) {
        mode = Mode::Toggle;
    } else {
        std::fprintf(stderr, "unknown workload: %s\n", argv[1]);
        return 2;
    }
    bench::PluginWorld world;
    sim::SteeringScene scene;
    scene.homingOff = mode == Mode::Off;
    void* projectile = bench::BuildScene(world, scene);
    if (mode == Mode::Scan) {
        bench::AddScanCandidates(world.Game(), kScanActors);
    }
    if (mode == Mode::Toggle) {
        world.Game().SendControl(1.0f, 0.0f); // armed: every held event is consumed
    }
    MeasuredWorkload({&world, projectile, mode, std::atol(argv[2])});
    return 0;
}
