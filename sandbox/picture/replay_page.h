#pragma once
// The replay page of a played scenario: one self-contained HTML file that animates the top and
// side views over game time, with its script, its style and the recorded data inside it. The
// page makes no network request. Its frame, thinning, outliers and name places are those of the
// picture (scene.h); the page only scales them.

#include <string>

#include "sandbox/report/report.h"

namespace sandbox {

std::string ReplayHtml(const Report& report);

// The recorded data the page plays, as JSON that is safe inside a script element (JsonWriter's
// JsonFor::PageScript: no < > & or line separators as they are).
std::string ReplayData(const Report& report);

} // namespace sandbox
