#pragma once
// The scenario that plays when none is given: scenarios/default.json, built into the program.

#include <string_view>

namespace sandbox {

std::string_view DefaultScenarioJson();
// Its file's name, which a replay page of it saves it under.
inline constexpr std::string_view kDefaultScenarioFileName = "default.json";

} // namespace sandbox
