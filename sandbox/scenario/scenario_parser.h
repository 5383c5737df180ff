#pragma once
// Reads a scenario from JSON. Every problem is reported as a ScenarioError whose text names the
// field path and what was wrong, e.g. `actors[2].position: expected an array of 3 numbers`, and
// which knows its place in the text. The bounds every number must keep are in scenario_limits.h.

#include <string>
#include <string_view>
#include <vector>

#include "sandbox/scenario/scenario.h"
#include "sandbox/scenario/scenario_error.h"

namespace sandbox {

// `json` is at most kMaxScenarioBytes, as a file's text is (scenario_file.h).
// `fallbackName` names the scenario when the JSON gives no name. What is no error but worth a word
// (an old field name, still read) goes into `notes`, if given, a line each:
// `actors[2].eligible1 is now eligibilityTest1; the old name is read until the next version`.
Scenario ParseScenario(std::string_view json, const std::string& fallbackName,
                       std::vector<std::string>* notes = nullptr);

// Reads and parses a file, standard input for "-", or the scenario that a replay page carries
// (scenario_file.h), and keeps its text as its source; a file that can't be read is a
// ScenarioError too. An error names the file and the place, as a compiler does
// (`mine.json:6:35: actors[1].position: ...`), and shows the line with a caret under the place
// (ScenarioError::Shown). Its notes, if asked for, name the file: `mine.json: actors[2]...`.
Scenario LoadScenarioFile(const std::string& path, std::vector<std::string>* notes = nullptr);

} // namespace sandbox
