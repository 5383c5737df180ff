#pragma once
// Reads a scenario from JSON. Every problem is reported as a ScenarioError whose text names the
// field path and what was wrong, e.g. `actors[2].position: expected an array of 3 numbers`.

#include <stdexcept>
#include <string>
#include <string_view>

#include "sandbox/scenario.h"

namespace sandbox {

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `fallbackName` names the scenario when the JSON gives no name.
Scenario ParseScenario(std::string_view json, const std::string& fallbackName);

// Reads and parses a file; an unreadable file is a ScenarioError too.
Scenario LoadScenarioFile(const std::string& path);

} // namespace sandbox
