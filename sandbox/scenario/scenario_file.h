#pragma once
// Reads a scenario's text: a regular file, or "-" for standard input, of at most
// kMaxScenarioBytes. Anything else (a directory, a device such as /dev/zero, a named pipe, a
// larger file or endless standard input) is a ScenarioError that says what a scenario may be.

#include <string>

namespace sandbox {

// The name that messages give the scenario at `path`: "standard input" for "-".
std::string ScenarioSourceName(const std::string& path);

std::string ReadScenarioText(const std::string& path);

} // namespace sandbox
