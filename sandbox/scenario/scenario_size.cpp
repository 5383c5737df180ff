/*
 * Decides, before a scenario is played, whether it is too big: too many actors, too many scan
 * verdicts (shots and casts times the handles in the actor list), or too many projectile updates.
 * The first bound passed is reported, with the field to blame and the counts.
 */
#include "sandbox/scenario/scenario_size.h"

#include <algorithm>
#include <cmath>

#include "sandbox/common/text.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {

std::optional<SizeProblem> FindSizeProblem(const Scenario& scenario) {
    if (scenario.actors.size() > kMaxActors) {
        return SizeProblem{"actors", Grouped(scenario.actors.size()) +
                                         " actors; a scenario holds at most " +
                                         Grouped(kMaxActors)};
    }
    // A projectile flies until the scenario ends or its lifetime is over, one update a step.
    const double lifetime = sim::ProjectileDesc{}.lifetime;
    // Steps that fit in a span, counting its first: with timeStep 0.5, 6 seconds gives ceil(12) +
    // 1 = 13.
    const auto stepsIn = [&](double seconds) {
        return static_cast<std::size_t>(std::ceil(seconds / scenario.timeStep)) + 1;
    };
    std::size_t shots = 0;
    std::size_t updates = 0;
    for (const Event& event : scenario.timeline) {
        const bool bowShot = event.type == EventType::Shoot;
        const bool cast = event.type == EventType::Cast;
        // Every shot and every cast may scan, but only a bow shot or a cast with a missile adds
        // projectile updates.
        shots += bowShot || cast ? 1 : 0;
        if (bowShot || (cast && event.missile)) {
            updates += std::min(stepsIn(lifetime), stepsIn(scenario.duration - event.at));
        }
    }
    // The player and each unresolved handle are always listed; an actor only when inActorList is
    // set.
    std::size_t listed = scenario.unresolvedHandles.size() + 1; // the player
    for (const sim::ActorDesc& actor : scenario.actors) {
        listed += actor.inActorList ? 1 : 0;
    }
    const std::size_t verdicts = shots * listed;
    // Dividing the product back by shots detects a product that wrapped around.
    if (shots > 0 && verdicts / shots != listed) {
        return SizeProblem{"timeline", "far too many shots and casts for the actor list"};
    }
    if (verdicts > kMaxScanVerdicts) {
        return SizeProblem{
            "timeline", Grouped(shots) + " shots and casts among " + Grouped(listed) +
                            " listed handles could give " + Grouped(verdicts) +
                            " scan verdicts; a scenario may give at most " +
                            Grouped(kMaxScanVerdicts) + " (fewer shots or a smaller actor list)"};
    }
    if (updates > kMaxProjectileUpdates) {
        return SizeProblem{"timeline", Grouped(shots) + " shots and casts could make " +
                                           Grouped(updates) +
                                           " projectile updates; a scenario may make at most " +
                                           Grouped(kMaxProjectileUpdates) +
                                           " (fewer shots, a shorter duration or a longer "
                                           "timeStep)"};
    }
    return std::nullopt;
}

} // namespace sandbox
