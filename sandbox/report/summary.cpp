// The counts of a played scenario, and the one line that sums them up.

#include <map>
#include <string_view>

#include "sandbox/common/text.h"
#include "sandbox/report/report_parts.h"

namespace sandbox {

// Counts shots by how they chose, projectiles by how their flight ended, notifications by whether
// they switched homing off, and actors by outcome, then writes the line that reads these counts
// out.
Summary Summarise(const Report& report) {
    Summary sum;
    sum.shots = static_cast<int>(report.shots.size());
    for (const ShotReport& shot : report.shots) {
        switch (shot.selection) {
        case Selection::Nearest:
            ++sum.chosenByScan;
            break;
        case Selection::Companion:
            ++sum.companionTargets;
            break;
        case Selection::Unchanged:
            ++sum.choseNothing;
            break;
        }
    }
    sum.projectiles = static_cast<int>(report.projectiles.size());
    // Any flight that is neither hit nor gone counts as flying.
    for (const ProjectileReport& p : report.projectiles) {
        (p.flight == Flight::Hit ? sum.hit : p.flight == Flight::Gone ? sum.gone : sum.flying) += 1;
    }
    for (const Notification& notice : report.playback->notifications) {
        ++(notice.homingOff ? sum.homingSwitchedOff : sum.homingSwitchedOn);
    }
    // Keyed by exact name, so hitsByActor comes out in name order; of two actors with one exact
    // name, emplace keeps the lower index.
    std::map<std::string_view, std::size_t> byName; // hit actors by their exact names
    // Index 0 is left out of every actor count, as the JSON actor list also leaves it out.
    for (std::size_t i = 1; i < report.actors.size(); ++i) {
        const ActorReport& actor = report.actors[i];
        switch (actor.outcome) {
        case ActorOutcome::Hit:
            ++sum.actorsHit;
            byName.emplace(report.ExactName(i), i);
            break;
        case ActorOutcome::Targeted:
            ++sum.actorsTargeted;
            break;
        case ActorOutcome::PassedOver:
            ++sum.actorsPassedOver;
            break;
        }
    }
    for (const auto& [name, actor] : byName) {
        sum.hitsByActor.emplace_back(actor, report.actors[actor].hits);
    }

    std::string hitList;
    for (const auto& [actor, n] : sum.hitsByActor) {
        hitList += (hitList.empty() ? "" : ", ") + report.Name(actor) + " " + std::to_string(n);
    }
    std::string text = Counted(report.shots.size(), "shot or cast", "shots and casts") + " (" +
                       std::to_string(sum.chosenByScan) + " chose by scan, " +
                       std::to_string(sum.companionTargets) + " took the companion's target, " +
                       std::to_string(sum.choseNothing) + " chose nothing); " +
                       Counted(report.projectiles.size(), "projectile", "projectiles") + ": " +
                       std::to_string(sum.hit) + " hit";
    // The per-actor list appears in parentheses after the hit count only when some actor was hit.
    if (!hitList.empty()) {
        text += " (" + hitList + ")";
    }
    // Missed is gone plus flying, so a projectile still in the air at the end counts as missed.
    text += ", " + std::to_string(sum.gone + sum.flying) + " missed; homing switched off " +
            Counted(static_cast<std::size_t>(sum.homingSwitchedOff), "time", "times") + ", on " +
            Counted(static_cast<std::size_t>(sum.homingSwitchedOn), "time", "times");
    sum.text = text;
    return sum;
}

} // namespace sandbox
