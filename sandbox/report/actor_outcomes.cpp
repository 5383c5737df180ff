// What came of each actor over the whole scenario, in one pass over the shots and the flights.

#include "sandbox/report/report_parts.h"

namespace sandbox {

// Tallies one entry per playback actor, player included, over all shots and then all flights.
// Outcomes are decided only after both passes, because a hit from any flight must outrank a choice
// from any shot.
std::vector<ActorReport> ReadActorOutcomes(const Report& report) {
    std::vector<ActorReport> actors(report.playback->actors.size());
    for (const ShotReport& shot : report.shots) {
        // An Unchanged event keeps the earlier target, so counting it would count that earlier
        // choice again.
        if (shot.target && shot.selection != Selection::Unchanged) {
            ++actors[*shot.target].chosen;
        }
        if (shot.selection != Selection::Nearest) {
            continue;
        }
        for (const Candidate& c : shot.record->candidates) {
            // A handle-only candidate has no actor entry. An actor whose note is already set keeps
            // the earliest verdict that passed it over.
            if (!c.isActor || !actors[c.actor].note.empty()) {
                continue;
            }
            const std::string& verdict = CandidateVerdict(report, shot, c);
            if (verdict != "chosen") {
                actors[c.actor].note = verdict;
            }
        }
    }
    for (const ProjectileReport& p : report.projectiles) {
        if (p.hitActor) {
            ++actors[*p.hitActor].hits;
        }
        for (const SteeredRun& run : p.steered) {
            if (run.target) {
                actors[*run.target].steeredUpdates += run.updates;
            }
        }
    }
    for (ActorReport& actor : actors) {
        // Hit outranks Targeted, so an actor chosen three times and hit once is Hit.
        actor.outcome = actor.hits > 0                                 ? ActorOutcome::Hit
                        : actor.chosen > 0 || actor.steeredUpdates > 0 ? ActorOutcome::Targeted
                                                                       : ActorOutcome::PassedOver;
    }
    return actors;
}

} // namespace sandbox
