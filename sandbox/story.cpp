/*
 * Merges a run's log lines, notifications and shots with the scenario's companion and press events
 * into one list of story lines, each text led by its time to two decimals, such as "1.50 s  ".
 * Shots are joined to their projectile by id for a second text, and the list is then stable-sorted
 * by time and kind.
 */
#include "sandbox/story.h"

#include <algorithm>
#include <unordered_map>

#include "sandbox/text_format.h"

namespace sandbox {

std::vector<StoryLine> Story(const Playback& playback, const Report& report) {
    std::vector<StoryLine> lines;
    auto at = [](double time) { return Fixed(time, 2) + " s  "; };
    for (const TimedText& line : report.log) {
        lines.push_back(
            {line.time, StoryKind::Log, 0, false, at(line.time) + "log: " + line.text, ""});
    }
    for (const Event& event : playback.scenario.timeline) {
        if (event.type == EventType::Companion) {
            lines.push_back({event.at, StoryKind::Companion, 0, false,
                             at(event.at) + (event.companionTarget
                                                 ? "companion locks on " + *event.companionTarget
                                                 : "companion lets go of its target"),
                             ""});
        }
    }
    for (const Event& event : playback.scenario.timeline) {
        if (event.type == EventType::Press) {
            lines.push_back(
                {event.at, StoryKind::Press, 0, false,
                 at(event.at) + "the toggle control held for " + Fixed(event.hold, 1) + " s", ""});
        }
    }
    for (const TimedText& notice : report.notifications) {
        lines.push_back({notice.time, StoryKind::Notification, 0, true,
                         at(notice.time) + notice.text,
                         "after a long press of the toggle control"});
    }
    // Lookup by id for the shots below; emplace keeps the first projectile if two share an id.
    std::unordered_map<int, const ProjectileReport*> projectileById;
    for (const ProjectileReport& p : report.projectiles) {
        projectileById.emplace(p.id, &p);
    }
    for (const ShotReport& shot : report.shots) {
        StoryLine line{shot.time,
                       StoryKind::Shot,
                       shot.projectile.value_or(0),
                       false,
                       at(shot.time) + shot.what + ": " + shot.brief,
                       ""};
        // With no projectile, or an id not in the report, the second text stays empty.
        const auto found =
            shot.projectile ? projectileById.find(*shot.projectile) : projectileById.end();
        if (found != projectileById.end()) {
            const ProjectileReport& p = *found->second;
            line.second = p.kind + " " + std::to_string(p.id) + " " + p.outcome;
        }
        lines.push_back(line);
    }
    // At one time: log lines, then the companion and the control, then what the game showed,
    // then the shots; the kinds are declared in that order.
    std::stable_sort(lines.begin(), lines.end(), [](const StoryLine& a, const StoryLine& b) {
        // Press takes rank 1 instead of its own value, so it ties with any kind whose value is 1,
        // and stable_sort keeps the order pushed: companion lines, added first, stay before
        // presses.
        const int ka = a.kind == StoryKind::Press ? 1 : static_cast<int>(a.kind);
        const int kb = b.kind == StoryKind::Press ? 1 : static_cast<int>(b.kind);
        return a.time != b.time ? a.time < b.time : ka < kb;
    });
    return lines;
}

// Counted(1, "shot", "shots") gives "1 shot"; 0 and 3 give "0 shots" and "3 shots".
std::string Counted(std::size_t n, const std::string& one, const std::string& many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace sandbox
