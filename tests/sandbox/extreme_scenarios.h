#pragma once
// Scenarios that push the picture to its edges, for the browser tests of the page and the picture:
// a crowd of names, numbers and walkers in a small space, and a world of millions of units.

#include <string>

namespace sandbox_test {

// Twelve actors a few steps apart, two of them walking through the others, with long and wide
// names; the companion's target moved among them, three arrows each, so that numbers gather at
// many spots among the names; and a row of two dozen passed-over actors behind them.
std::string CrowdScenario();

// One actor a million units ahead, one 700,000 units to the left, one a million to the right and
// 700,000 behind, one 700,000 up, and arrows that fly to the far one: grid numbers of seven
// digits and a minus along both axes ("-1000000" left of the top view), and the player at the
// bottom of the side view.
std::string FarWorldScenario();

} // namespace sandbox_test
