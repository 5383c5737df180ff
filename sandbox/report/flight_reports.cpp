// Where each projectile went: whom it hit or that it missed, and toward whom the plug-in steered
// it, update by update as the game recorded it, gathered into runs of one target.

#include <algorithm>

#include "sandbox/common/text.h"
#include "sandbox/report/report_parts.h"

namespace sandbox {
namespace {

// Gives "1 update" for one and "0 updates" or "23 updates" otherwise.
std::string Updates(std::size_t n) {
    return std::to_string(n) + " update" + (n == 1 ? "" : "s");
}

// Settles the end state first, because its end time caps the last steered run. Then each recorded
// update either counts as straight or starts or extends a run of one target.
ProjectileReport ReadFlight(const Report& report, const FlightRecord& p) {
    const Playback& playback = *report.playback;
    const double step = playback.scenario.timeStep;
    ProjectileReport line;
    line.id = p.id;
    line.projectileClass = p.projectileClass == sim::ProjectileClass::Arrow ? "arrow" : "missile";
    // The playback indexes shots from 0, while the report numbers them from 1.
    line.shot = static_cast<int>(p.shot) + 1;
    line.launchTime = playback.LaunchTime(p);
    line.updates = static_cast<int>(p.track.size());
    const std::string updates = Updates(p.track.size());
    // A Hit state without a hit actor is neither this case nor Expired, so it is reported as still
    // flying.
    if (p.state == sim::ProjectileState::Hit && p.hitActor) {
        line.flight = Flight::Hit;
        line.hitActor = p.hitActor;
        line.endTime = p.hitTime;
        line.outcome = "hit " + report.Name(*p.hitActor) + " at " + Fixed(p.hitTime, 3) +
                       " s after " + updates;
    } else if (p.state == sim::ProjectileState::Expired) {
        line.flight = Flight::Gone;
        // A flight with no recorded update ends at its launch, and otherwise at the end of its
        // last update.
        line.endTime =
            p.track.empty() ? line.launchTime : playback.UpdateEnds(p, p.track.size() - 1);
        line.outcome = "missed: gone at " + Fixed(line.endTime, 3) + " s after " + updates;
    } else {
        line.flight = Flight::Flying;
        line.endTime = playback.scenario.duration;
        line.outcome = "missed: still flying at the end, after " + updates;
    }

    for (std::size_t u = 0; u < p.track.size(); ++u) {
        const FlightPoint& point = p.track[u];
        if (!point.steered) {
            ++line.straightUpdates;
            continue;
        }
        // A negative target means the game recorded none, and the run keeps no target.
        const std::optional<std::size_t> target =
            point.target >= 0 ? std::optional(static_cast<std::size_t>(point.target))
                              : std::nullopt;
        // An update runs from its time for one step, or until the hit.
        const double begins = playback.UpdateBegins(p, u);
        // With a step of 0.0167 s, an update beginning at 0.675 s in a flight hit at 0.683 s ends
        // at 0.683 s, not at 0.6917 s.
        const double ends = std::min(begins + step, line.endTime);
        // A straight update between two updates steered at one target splits them into two runs.
        const bool continues = u > 0 && p.track[u - 1].steered && !line.steered.empty() &&
                               line.steered.back().target == target;
        if (!continues) {
            // The count starts at 0 because the next line counts this update for new and
            // continuing runs alike.
            line.steered.push_back({target, 0, begins, ends});
        }
        ++line.steered.back().updates;
        line.steered.back().endTime = ends;
    }
    return line;
}

} // namespace

// Produces one report per flight, in the playback's order.
std::vector<ProjectileReport> ReadFlights(const Report& report) {
    std::vector<ProjectileReport> lines;
    lines.reserve(report.playback->projectiles.size());
    for (const FlightRecord& flight : report.playback->projectiles) {
        lines.push_back(ReadFlight(report, flight));
    }
    return lines;
}

} // namespace sandbox
