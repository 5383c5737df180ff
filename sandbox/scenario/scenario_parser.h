#pragma once
// Reads a scenario from JSON. Every problem is reported as a ScenarioError whose text names the
// field path and what was wrong, e.g. `actors[2].position: expected an array of 3 numbers`.
// The bounds every number must keep are in scenario_limits.h.

#include <string>
#include <string_view>

#include "sandbox/scenario/scenario.h"
#include "sandbox/scenario/scenario_error.h"

namespace sandbox {

// `fallbackName` names the scenario when the JSON gives no name.
Scenario ParseScenario(std::string_view json, const std::string& fallbackName);

// Reads and parses a file, or standard input for "-" (scenario_file.h); a file that can't be read
// is a ScenarioError too.
Scenario LoadScenarioFile(const std::string& path);

} // namespace sandbox
