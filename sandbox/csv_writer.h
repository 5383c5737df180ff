#pragma once
// One row per projectile update: when, which projectile, where it is and how fast it goes after the
// update, and whether the plug-in re-aimed it during that update.

#include <string>

#include "sandbox/playback.h"

namespace sandbox {

std::string TrajectoryCsv(const Playback& playback);

} // namespace sandbox
