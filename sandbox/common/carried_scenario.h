#pragma once
// How a replay page carries the scenario that made it, so that the page can give it back and be
// played again: one element at the start of the page's head, before anything that grows with
// what was played,
//
//   <script id="replay-scenario"
//   type="application/json">{"file":"mine.json","base64":"..."}</script>
//
// holding the name to save the scenario under and its exact bytes in base64, which nothing in a
// page can take for markup. The page writes it (replay_page.cpp), its Save control gives the bytes
// back as that file, and the scenario's reader (scenario_file.cpp) plays a page by it, reading the
// page only as far as the element's end.

#include <string_view>

#include "sandbox/common/text_writer.h"

namespace sandbox {

inline constexpr std::string_view kCarriedScenarioOpen =
    R"(<script id="replay-scenario" type="application/json">)";
inline constexpr std::string_view kCarriedScenarioClose = "</script>";

// The name a scenario read from standard input is saved under.
inline constexpr std::string_view kStandardInputFileName = "scenario.json";

// The element, for the scenario `text` and its file's name (empty: standard input).
void WriteCarriedScenario(TextWriter& out, std::string_view text, std::string_view fileName);

} // namespace sandbox
