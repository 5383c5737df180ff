#pragma once
// The replay page of a played scenario: one self-contained HTML file that animates the top and
// side views over game time, with its script, its style and the recorded data inside it, and the
// scenario that made it, which the page gives back (carried_scenario.h). The page makes no network
// request. Its frame, thinning, outliers and name places are those of the picture (scene.h); the
// page only scales them.

#include "sandbox/common/text_writer.h"
#include "sandbox/report/report.h"

namespace sandbox {

// The page's data is JSON that is safe inside a script element (JsonWriter's JsonFor::PageScript:
// no < > & or line separators as they are).
void WriteReplayHtml(const Report& report, TextWriter& out);

} // namespace sandbox
