#pragma once
// The replay page's template, style and script (sandbox/replay/), compiled into the program.

#include <string_view>

namespace sandbox {

std::string_view ReplayTemplate();
std::string_view ReplayStyle();
std::string_view ReplayScript();

} // namespace sandbox
