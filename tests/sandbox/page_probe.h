#pragma once
// What the replay page reports it drew: its hidden #probe element, as the browser left it in the
// DOM; and any JSON a test's own script leaves in a <pre> element of the page.

#include <string>

#include <nlohmann/json.hpp>

namespace sandbox_test {

// The JSON in the <pre> element of this id; null when the page has none (its script did not run).
nlohmann::json PreJson(const std::string& dom, const std::string& id);

// The probe; null when the page has none (it did not run).
nlohmann::json PageProbe(const std::string& dom);

} // namespace sandbox_test
