#pragma once
// JSON parsed as a hand-written file needs: at most kMaxScenarioBytes of text, objects nested at
// most kMaxJsonNesting deep, no key twice in one object (`actors[1].name: duplicate key`: JSON
// itself would silently keep the last one), and no control character in any string or key (they
// would reach the terminal and the pictures). Invalid UTF-8 is refused as invalid JSON. Every
// problem is a ScenarioError that names the value's path.

#include <string_view>

#include <nlohmann/json.hpp>

namespace sandbox {

nlohmann::json ParseCheckedJson(std::string_view text);

} // namespace sandbox
