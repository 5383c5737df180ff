#pragma once
// The bounds a scenario's numbers must keep. The game keeps positions, velocities and sizes as
// single-precision floats, and the plug-in squares differences of positions in single precision:
// with every coordinate and speed within a million units and a scenario of at most 10,000 s, the
// farthest an actor can walk (1e10 units) squared stays far below the float's limit (3.4e38), so
// no value in the game, the plug-in or the pictures can become infinite or NaN.

#include <cstddef>

namespace sandbox {

// A scenario file or standard input holds at most this many bytes.
inline constexpr std::size_t kMaxScenarioBytes = std::size_t{64} << 20;
inline constexpr const char* kMaxScenarioSizeText = "64 MiB";
// A replay page carries its scenario in base64 at the start of its head (carried_scenario.h), and
// is read only that far: at most this many bytes, whatever the page's size.
inline constexpr std::size_t kMaxPageReadBytes =
    (kMaxScenarioBytes + 2) / 3 * 4 + (std::size_t{64} << 10);

// Objects and arrays nest at most this deep; a scenario needs four levels.
inline constexpr int kMaxJsonNesting = 64;

// Each coordinate of a position or a direction, an actor's walking velocity and an aim node's
// height, in game units (per second).
inline constexpr double kMaxCoordinate = 1.0e6;
// Shot speeds (of bow shots and casts), in game units per second.
inline constexpr double kMaxSpeed = 1.0e6;
// An actor's radius and height, in game units.
inline constexpr double kMaxBodySize = 1.0e6;
// The scenario's duration, and the longest press of the toggle control, in seconds.
inline constexpr double kMaxDuration = 1.0e4;
// A scenario has at most this many steps (duration / timeStep).
inline constexpr double kMaxSteps = 1.0e6;
// A direction shorter than this would lose its length to single-precision squares.
inline constexpr double kMinDirectionLength = 1.0e-6;

// What a played scenario keeps grows with what its report shows: every scan verdict and every
// update of every projectile. A scenario that could give more than these is refused before it is
// played, so that the sandbox's memory stays bounded (about 16 bytes a verdict, 32 an update, and
// some 2.5 kB for each actor the simulated game holds).
inline constexpr std::size_t kMaxActors = 200'000;
inline constexpr std::size_t kMaxScanVerdicts = 10'000'000;
inline constexpr std::size_t kMaxProjectileUpdates = 5'000'000;

} // namespace sandbox
