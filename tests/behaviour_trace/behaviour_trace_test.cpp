// The plug-in's behaviour over random worlds, pinned: every game call with its arguments, every
// byte of every projectile and its scene node, every result and the log, hashed per world. A
// refactor of the plug-in or of the simulated game must reproduce these hashes exactly; a change
// of behaviour must change them on purpose.
//
// VEERBOLT_TRACE_DUMP=<folder> writes each world's trace as text, to compare two builds with diff.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "random_world.h"
#include "sim/game.h"

namespace {

#include "expected_hashes.inc"

std::uint64_t TraceWorld(std::uint64_t seed) {
    sim::Game& game = sim::Game::Instance();
    const int anchor = 0;
    trace::TraceStream stream(game.ImageBase(), game.ImageSize(), &anchor);
    trace::PlayRandomWorld(seed, stream);
    if (const char* folder = std::getenv("VEERBOLT_TRACE_DUMP")) {
        std::filesystem::create_directories(folder);
        std::ofstream(std::filesystem::path(folder) / ("world" + std::to_string(seed) + ".txt"),
                      std::ios::binary)
            << stream.Contents();
    }
    return stream.Hash();
}

TEST(BehaviourTrace, EveryRandomWorldPlaysAsPinned) {
    std::string actual;
    int differing = 0;
    for (std::size_t seed = 0; seed < std::size(kExpectedHashes); ++seed) {
        const std::uint64_t hash = TraceWorld(seed);
        char line[40];
        std::snprintf(line, sizeof line, "    0x%016" PRIX64 "ull,\n", hash);
        actual += line;
        if (hash != kExpectedHashes[seed]) {
            ADD_FAILURE() << "world " << seed << " plays differently";
            ++differing;
        }
    }
    if (differing > 0) {
        std::printf(
            "The hashes of this build, for expected_hashes.inc once the change is meant:\n%s",
            actual.c_str());
    }
}

// The trace is only a guard if it is the same from run to run.
TEST(BehaviourTrace, AWorldTracesTheSameTwice) {
    EXPECT_EQ(TraceWorld(7), TraceWorld(7));
}

} // namespace
