#pragma once
// The report as JSON, for programs: the same as the text, field by field.

#include "sandbox/common/text_writer.h"
#include "sandbox/report/report.h"

namespace sandbox {

void WriteReportJson(const Report& report, TextWriter& out);

} // namespace sandbox
