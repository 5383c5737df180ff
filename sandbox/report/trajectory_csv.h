#pragma once
// One CSV row per projectile update, in time order: time, projectile, kind, position, velocity,
// whether the plug-in steered it in that update (as the game recorded it), and the actor it
// steered at, named as the report names it. Fields are quoted as RFC 4180 has it; rows end in a
// line feed.

#include <string>

#include "sandbox/common/text_writer.h"
#include "sandbox/report/report.h"

namespace sandbox {

void WriteTrajectoryCsv(const Report& report, TextWriter& out);

// A field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break. A field that
// a spreadsheet would read as a formula (it starts with =, +, -, @, a tab or a carriage return)
// starts with an apostrophe instead, which the spreadsheet shows as text.
std::string CsvField(const std::string& text);

} // namespace sandbox
