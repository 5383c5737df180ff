#pragma once
// The scenario that plays when none is given: scenarios/default.json, built into the program.

#include <string_view>

namespace sandbox {

std::string_view DefaultScenarioJson();

} // namespace sandbox
