/*
 * Gathers one line per log entry, companion target change, toggle press, notification and shot,
 * each opening with its time to two decimals, then stable-sorts them by time. Shot lines take
 * their words from the shot's brief and, when the shot launched a projectile, from that
 * projectile's report. Notifications are marked strong and carry a fixed second line.
 */
#include "sandbox/report/story.h"

#include <algorithm>

#include "sandbox/common/columns.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"

namespace sandbox {

namespace {

// A press that the scenario's end cuts short is told as it was played.
std::string Press(const Event& press, double end) {
    // A press from 1.8 s held for 0.5 s in a 2.0 s scenario runs past the end, so it reads as 0.2
    // s of a 0.5 s press.
    if (press.at + press.hold <= end) {
        return "the toggle control held for " + Fixed(press.hold, 1) + " s";
    }
    return "the toggle control held " + Fixed(end - press.at, 1) + " s of a " +
           Fixed(press.hold, 1) + " s press, cut short by the scenario's end";
}

} // namespace

std::vector<StoryLine> Story(const Report& report) {
    const Playback& playback = *report.playback;
    std::vector<StoryLine> lines;
    auto at = [](double time) { return Fixed(time, 2) + " s  "; };
    for (const TimedText& line : playback.log) {
        lines.push_back({line.time, StoryTopic::Log, 0, false,
                         at(line.time) + "log: " + Printable(line.text), ""});
    }
    for (const Event& event : playback.scenario.timeline) {
        if (event.type == EventType::Companion) {
            lines.push_back(
                {event.at, StoryTopic::Companion, 0, false,
                 at(event.at) +
                     (event.companionTarget
                          ? "companion locks on " + Shortened(*event.companionTarget, kNameColumns)
                          : "companion lets go of its target"),
                 ""});
        }
    }
    // This is a separate pass so that, at one time, companion lines sit before press lines: the
    // sort gives both the same key and keeps insertion order.
    for (const Event& event : playback.scenario.timeline) {
        if (event.type == EventType::Press) {
            lines.push_back({event.at, StoryTopic::Press, 0, false,
                             at(event.at) + Press(event, playback.scenario.duration), ""});
        }
    }
    for (const TimedText& notice : playback.notifications) {
        lines.push_back({notice.time, StoryTopic::Notification, 0, true,
                         at(notice.time) + Printable(notice.text),
                         "after a long press of the toggle control"});
    }
    for (const ShotReport& shot : report.shots) {
        StoryLine line{shot.time,
                       StoryTopic::Shot,
                       shot.projectile.value_or(0),
                       false,
                       at(shot.time) + shot.what + ": " + shot.brief,
                       ""};
        // Projectile n is report.projectiles[n - 1]; at() throws if that ever fails to hold.
        if (shot.projectile) {
            // Projectiles are numbered from 1 in launch order, and every one is reported.
            const ProjectileReport& p =
                report.projectiles.at(static_cast<std::size_t>(*shot.projectile - 1));
            line.second = p.projectileClass + " " + std::to_string(p.id) + " " + p.outcome;
        }
        lines.push_back(line);
    }
    // At one time: log lines, then the companion and the control, then what the game showed,
    // then the shots; the topics are declared in that order.
    std::stable_sort(lines.begin(), lines.end(), [](const StoryLine& a, const StoryLine& b) {
        // Press is ranked 1, the companion's rank, so the two stay in the order the passes above
        // put them; equal times are compared exactly.
        const int ka = a.topic == StoryTopic::Press ? 1 : static_cast<int>(a.topic);
        const int kb = b.topic == StoryTopic::Press ? 1 : static_cast<int>(b.topic);
        return a.time != b.time ? a.time < b.time : ka < kb;
    });
    return lines;
}

} // namespace sandbox
