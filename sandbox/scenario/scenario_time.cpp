/*
 * Turns seconds into whole microseconds and back into text, so that times compare and print to the
 * microsecond.
 */
#include "sandbox/scenario/scenario_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sandbox/common/text.h"

namespace sandbox {
namespace {

constexpr double kBound = 1.0e9; // seconds, far past any time a scenario keeps

} // namespace

std::int64_t Microseconds(double seconds) {
    // Clamping first keeps the product, at most 1e15, within what llround can return.
    return std::llround(std::clamp(seconds, -kBound, kBound) * 1.0e6);
}

std::string SecondsText(std::int64_t microseconds) {
    const std::int64_t magnitude = std::llabs(microseconds);
    // The sign is written apart, since -0.5 s has a whole part of 0.
    std::string text = (microseconds < 0 ? "-" : "") + std::to_string(magnitude / 1000000);
    std::string fraction = std::to_string(magnitude % 1000000);
    // Pads to six digits: 10000001 microseconds gives "10" and "000001", so "10.000001".
    fraction.insert(0, 6 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    return fraction.empty() ? text : text + "." + fraction;
}

std::string SecondsText(double seconds) {
    return std::fabs(seconds) < kBound ? SecondsText(Microseconds(seconds)) : Short(seconds);
}

} // namespace sandbox
