#pragma once
// One row per projectile update: when, which projectile, where it is and how fast it goes after the
// update, whether the plug-in re-aimed it during that update and at whom. Fields are quoted as
// RFC 4180 has it, so that any name reads back whole; rows end in a line feed.

#include <string>

#include "sandbox/playback.h"

namespace sandbox {

std::string TrajectoryCsv(const Playback& playback);

// One field: as it is, or in double quotes with its quotes doubled when it holds a comma, a
// quote, a carriage return or a line feed.
std::string CsvField(const std::string& text);

} // namespace sandbox
