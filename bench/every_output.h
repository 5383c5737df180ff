#pragma once
// What the sandbox writes of a played scenario, every output at once, as the program hands it on
// but without the disk: the text report, the JSON, the CSV, the picture and the replay page.

#include <cstddef>

#include "sandbox/report/report.h"

namespace bench {

// The bytes written.
std::size_t WriteEveryOutput(const sandbox::Report& report);

} // namespace bench
