#pragma once
// The report as text for a person at a terminal. Whatever a name or a log line holds, nothing of it
// reaches the terminal raw: control characters and bytes that are not UTF-8 come out escaped.

#include "sandbox/common/text_writer.h"
#include "sandbox/report/report.h"

namespace sandbox {

void WriteReportText(const Report& report, TextWriter& out);

} // namespace sandbox
