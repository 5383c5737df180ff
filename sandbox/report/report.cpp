// The report put together from its parts, each from the playback and the parts before it: the
// names as shown, the events that fell between two steps, the shots, the flights, each actor's
// outcome (from the shots and flights) and the summary (from all of them).

#include "sandbox/report/report.h"

#include <cmath>

#include "sandbox/common/columns.h"
#include "sandbox/common/text.h"
#include "sandbox/report/report_parts.h"

namespace sandbox {
namespace {

// Events are played before the step nearest to their time; those that fell between two steps say
// so, since their times in the report are the step's.
std::vector<SnappedEvent> Snapped(const Playback& playback) {
    std::vector<SnappedEvent> snapped;
    for (const PlayedEvent& event : playback.events) {
        if (std::fabs(event.playedAt - event.at) <= 1.0e-9) {
            continue;
        }
        snapped.push_back({event.source, event.at, event.playedAt,
                           "timeline[" + std::to_string(event.source) + "] at " + Short(event.at) +
                               " s played at " + Fixed(event.playedAt, 3) +
                               " s, the nearest step"});
    }
    return snapped;
}

} // namespace

Report BuildReport(const Playback& playback) {
    Report report;
    report.playback = &playback;
    report.names.reserve(playback.actors.size());
    report.nameColumns.reserve(playback.actors.size());
    for (std::size_t i = 0; i < playback.actors.size(); ++i) {
        report.names.push_back(Shortened(playback.Name(i), kNameColumns));
        report.nameColumns.push_back(static_cast<std::uint8_t>(ColumnsOf(report.names.back())));
    }
    report.snapped = Snapped(playback);
    report.shots = ReadShots(report);
    report.projectiles = ReadFlights(report);
    report.actors = ReadActorOutcomes(report);
    report.summary = Summarise(report);
    return report;
}

} // namespace sandbox
