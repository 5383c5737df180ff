#pragma once
// Reads a scenario's text: a regular file, or "-" for standard input, of at most
// kMaxScenarioBytes, or a replay page that carries the scenario that made it (carried_scenario.h),
// read only as far as that scenario's end. Anything else (a directory, a device such as /dev/zero,
// a named pipe, a larger file or endless standard input, a page that holds no scenario or a
// damaged one) is a ScenarioError that says what a scenario may be.

#include <string>

namespace sandbox {

// The name that messages give the scenario at `path`: "standard input" for "-".
std::string ScenarioSourceName(const std::string& path);

struct ScenarioText {
    std::string text;     // the scenario's JSON, exactly as it was given
    std::string fileName; // its file's name, "mine.json", or the one a page carries; "" for
                          // standard input
    bool carried = false; // carried by a replay page: its lines are not the page's
};

ScenarioText ReadScenarioText(const std::string& path);

} // namespace sandbox
