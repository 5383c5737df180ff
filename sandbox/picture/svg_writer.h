#pragma once
// The picture of a played scenario: a top view and a side view of every trajectory in one frame,
// seen with the player on the left looking right; actors by name and coloured by what happened to
// them; hits marked; a legend; and the story in time order beside it.

#include <string>

#include "sandbox/report/report.h"

namespace sandbox {

std::string TrajectorySvg(const Report& report);

} // namespace sandbox
