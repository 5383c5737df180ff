#pragma once
// The picture of a played scenario: a top view and a side view in one frame, seen with the player
// on the left looking right; actors by name and coloured by what happened to them; a legend; and
// the story in time order beside it. The whole story shows every trajectory in full and each actor
// where it started; a moment shows the scene as the replay page shows it paused at that time; the
// animated picture plays the moments over the whole story, which is its last frame.

#include <string>

#include "sandbox/report/report.h"

namespace sandbox {

std::string TrajectorySvg(const Report& report);
std::string MomentSvg(const Report& report, double time);
// The whole story with its flights played over game time (svg_animation.h), once; more than
// kMostAnimatedBytes throws AnimationTooLarge.
std::string AnimatedSvg(const Report& report);

} // namespace sandbox
