#pragma once
// One CSV row per projectile update, in time order: time, projectile, kind, position, velocity,
// whether the plug-in steered it in that update (as the game recorded it), and the actor it
// steered at. Fields are quoted as RFC 4180 has it; rows end in a line feed.

#include <string>

#include "sandbox/common/text_writer.h"
#include "sandbox/play/playback.h"

namespace sandbox {

void WriteTrajectoryCsv(const Playback& playback, TextWriter& out);

// A field as RFC 4180 has it: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);

} // namespace sandbox
