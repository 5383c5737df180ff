#pragma once
// The story of a played scenario in time order, as the picture and the replay page tell it: the
// plug-in's log lines, the companion's target changes, presses of the toggle control and their
// notifications, and for each shot or cast whom it chose and where its projectile went.

#include <string>
#include <vector>

#include "sandbox/report/report.h"

namespace sandbox {

// What a line of the story tells of.
enum class StoryTopic { Log, Companion, Press, Notification, Shot };

struct StoryLine {
    double time = 0.0;
    StoryTopic topic = StoryTopic::Log;
    int projectile = 0; // the shot's projectile, 0 for none
    bool strong = false;
    std::string first;  // "0.20 s  bow shot: wolf, the nearest eligible actor"
    std::string second; // what came of it; may be empty
};

std::vector<StoryLine> Story(const Report& report);

} // namespace sandbox
