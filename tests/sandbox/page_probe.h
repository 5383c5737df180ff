#pragma once
// What the replay page reports it drew: its hidden #probe element, as the browser left it in the
// DOM.

#include <string>

#include <nlohmann/json.hpp>

namespace sandbox_test {

// The probe; null when the page has none (it did not run).
nlohmann::json PageProbe(const std::string& dom);

} // namespace sandbox_test
