// The two C run-times differ in one thing that the sandbox plays: the two angles that the plug-in
// writes into a projectile it steers, which it takes from asinf and atan2f (glibc's libm in
// Veerbolt.so, msvcrt's in Veerbolt.dll). This plays every shipped scenario through the sandbox's
// own playback and holds each angle the plug-in wrote against the ones pinned from the Linux
// build: to the bit on the run-time they were pinned with, to one unit in the last place on the
// other. Nothing that the sandbox writes holds an angle, and the projectiles' flight does not
// depend on them; expected_outputs.cmake checks the reports and the CSVs to the byte.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/common/utf8_path.h"
#include "sandbox/play/playback.h"
#include "sandbox/scenario/scenario_parser.h"
#include "sim/companion.h"
#include "sim/game.h"
#include "sim/host.h"
#include "sim/module_loader.h"

namespace {

namespace fs = std::filesystem;

// How far an angle may be from the pinned one, in units in the last place.
constexpr std::int64_t kUlps = VEERBOLT_ANGLE_ULPS;

// The angles of one flying projectile as a step begins, where its last update left them.
struct Angles {
    std::string scenario;
    int step = 0;
    int projectile = 0;
    float elevation = 0.0f;
    float heading = 0.0f;
};

std::string Line(const Angles& a) {
    std::uint32_t elevation = 0;
    std::uint32_t heading = 0;
    std::memcpy(&elevation, &a.elevation, sizeof elevation);
    std::memcpy(&heading, &a.heading, sizeof heading);
    char text[256];
    std::snprintf(text, sizeof text, "%s %d %d %08X %08X", a.scenario.c_str(), a.step, a.projectile,
                  static_cast<unsigned>(elevation), static_cast<unsigned>(heading));
    return text;
}

// Every shipped scenario, played, in the order of their names.
std::vector<Angles> PlayedAngles() {
    const fs::path folder =
        sandbox::PathOf(sim::ModulePathFromBuildTree(VEERBOLT_SANDBOX_SCENARIOS));
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    const sandbox::Modules modules = {sim::PluginModulePath(),
                                      sim::ModulePathFromBuildTree(sim::CompanionModulePath())};
    std::vector<Angles> played;
    for (const fs::path& file : files) {
        const std::string name = sandbox::Utf8Of(file.stem());
        int step = 0;
        // Called before each step, with the projectiles as the one before left them.
        sandbox::Play(sandbox::LoadScenarioFile(sandbox::Utf8Of(file)), modules, [&](double) {
            for (const sim::Projectile* projectile : sim::Game::Instance().Projectiles()) {
                if (projectile->State() == sim::ProjectileState::Flying) {
                    played.push_back({name, step, projectile->Id(), projectile->Elevation(),
                                      projectile->Heading()});
                }
            }
            ++step;
        });
    }
    return played;
}

std::int64_t UlpsApart(float a, float b) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    // Ordered as the floats are: negative ones counted down from zero.
    const auto ordered = [](std::int32_t bits) {
        return bits < 0 ? std::int64_t{INT32_MIN} - bits : std::int64_t{bits};
    };
    const std::int64_t apart = ordered(x) - ordered(y);
    return apart < 0 ? -apart : apart;
}

TEST(RuntimeAngles, EveryAngleThePlugInWroteIsThePinnedOneWithinTheRunTimesDifference) {
    const std::vector<Angles> played = PlayedAngles();
    ASSERT_FALSE(played.empty());
    // scripts/update-sandbox-expected.sh pins them from the Linux build through this.
    if (const char* pin = std::getenv("VEERBOLT_SANDBOX_ANGLES")) {
        std::ofstream out(pin, std::ios::binary);
        for (const Angles& a : played) {
            out << Line(a) << '\n';
        }
    }
    std::ifstream file(sandbox::PathOf(sim::ModulePathFromBuildTree(VEERBOLT_PINNED_ANGLES)),
                       std::ios::binary);
    std::vector<std::string> pinned;
    for (std::string line; std::getline(file, line);) {
        pinned.push_back(line);
    }
    ASSERT_EQ(played.size(), pinned.size())
        << "projectiles flew in other steps than pinned: if that is meant, "
           "scripts/update-sandbox-expected.sh pins the angles anew";

    std::size_t differing = 0;
    std::int64_t most = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        std::istringstream fields(pinned[i]);
        Angles expected;
        unsigned elevation = 0;
        unsigned heading = 0;
        fields >> expected.scenario >> expected.step >> expected.projectile >> std::hex >>
            elevation >> heading;
        std::memcpy(&expected.elevation, &elevation, sizeof elevation);
        std::memcpy(&expected.heading, &heading, sizeof heading);
        const Angles& a = played[i];
        ASSERT_EQ(a.scenario + " " + std::to_string(a.step) + " " + std::to_string(a.projectile),
                  expected.scenario + " " + std::to_string(expected.step) + " " +
                      std::to_string(expected.projectile));
        const std::int64_t apart = std::max(UlpsApart(a.elevation, expected.elevation),
                                            UlpsApart(a.heading, expected.heading));
        EXPECT_LE(apart, kUlps) << "written:  " << Line(a) << "\npinned:   " << pinned[i];
        differing += apart != 0 ? 1 : 0;
        most = std::max(most, apart);
    }
    // What the run-times make of the same steering, for the log of every run.
    std::printf("%zu of %zu angle pairs differ from the ones pinned on Linux, by at most %lld "
                "ulp\n",
                differing, played.size(), static_cast<long long>(most));
}

} // namespace
