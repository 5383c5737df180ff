#pragma once
// The report as plain text for a terminal: fixed column widths, times to the millisecond.

#include <string>

#include "sandbox/report.h"

namespace sandbox {

std::string ReportText(const Report& report);

} // namespace sandbox
