// The plug-in's behaviour over random worlds, pinned: every game call with its arguments, every
// byte of every projectile and its scene node, every result and the log, hashed per world. A
// refactor of the plug-in or of the simulated game must reproduce these hashes exactly; a change
// of behaviour must change them on purpose.
//
// VEERBOLT_TRACE_DUMP=<folder> writes each world's trace as text, to compare two builds with diff.
// VEERBOLT_TRACE_HASHES=<file> writes this build's hash lines, for scripts/update-trace-hashes.sh,
// which pins them anew in posix/ and win32/expected_hashes.inc.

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
    std::string differing;
    for (std::size_t seed = 0; seed < std::size(kExpectedHashes); ++seed) {
        const std::uint64_t hash = TraceWorld(seed);
        char line[40];
        std::snprintf(line, sizeof line, "    0x%016" PRIX64 "ull,\n", hash);
        actual += line;
        if (hash != kExpectedHashes[seed]) {
            differing += ' ';
            differing += std::to_string(seed);
        }
    }
    if (const char* file = std::getenv("VEERBOLT_TRACE_HASHES")) {
        std::ofstream(file, std::ios::binary) << actual;
    }
    EXPECT_TRUE(differing.empty())
        << "these worlds play differently:" << differing
        << ". To see how, run this test with VEERBOLT_TRACE_DUMP=<folder> on the build before the "
           "change and on this one, and diff the folders. Once the change is meant, "
           "scripts/update-trace-hashes.sh pins the new hashes of both builds, POSIX and Win32.";
}

// The trace is only a guard if it is the same from run to run.
TEST(BehaviourTrace, AWorldTracesTheSameTwice) {
    EXPECT_EQ(TraceWorld(7), TraceWorld(7));
}

} // namespace
