#pragma once
// How much a scenario can give at most, worked out before it is played, against the bounds of
// scenario_limits.h: its actors, the scan verdicts of every shot and cast (each may scan every
// listed handle) and the updates of every projectile (each flies until the scenario ends or its
// lifetime is over). A scenario past a bound is refused with what it could give and what a scenario
// may.

#include <optional>
#include <string>
#include <string_view>

#include "sandbox/scenario/scenario.h"

namespace sandbox {

struct SizeProblem {
    std::string_view field; // the top-level field to blame: "actors" or "timeline"
    std::string what;
};

// What is past a bound, if anything.
std::optional<SizeProblem> FindSizeProblem(const Scenario& scenario);

} // namespace sandbox
