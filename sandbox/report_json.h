#pragma once
// The report as a JSON document, for other programs.

#include <string>

#include "sandbox/report.h"

namespace sandbox {

std::string ReportJson(const Report& report);

} // namespace sandbox
