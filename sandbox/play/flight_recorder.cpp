/*
 * Fills Playback::projectiles. Launch appends a record and maps the projectile's id to its index.
 * Each TakeStep then adds one track point per game update of a mapped projectile. The first update
 * that leaves a projectile not Flying stores its end state and hit and unmaps the id, so any later
 * update about it is skipped.
 */
#include "sandbox/play/flight_recorder.h"

namespace sandbox {

FlightRecorder::FlightRecorder(sim::Game& game, Playback& out) : game_(game), out_(out) {}

void FlightRecorder::Launch(const sim::Projectile& projectile, std::size_t shot) {
    FlightRecord flight;
    flight.id = projectile.Id();
    flight.projectileClass = projectile.Class();
    flight.shot = shot;
    flight.launch = projectile.Position();
    flight.firstStep = out_.stepTimes.size(); // the next step updates it first
    byId_.emplace(flight.id, out_.projectiles.size());
    out_.projectiles.push_back(std::move(flight));
}

void FlightRecorder::TakeStep() {
    for (const sim::Game::StepUpdate& update : game_.LastStepUpdates()) {
        const auto found = byId_.find(update.projectile->Id());
        // Ids never launched here, or whose flight has already ended, have no entry.
        if (found == byId_.end()) {
            continue;
        }
        FlightRecord& flight = out_.projectiles[found->second];
        const sim::UpdateRecord& r = update.record;
        flight.track.push_back(
            {r.position, r.velocity,
             r.target != nullptr ? static_cast<std::int32_t>(r.target->Index()) : -1, r.steered});
        const sim::Projectile& projectile = *update.projectile;
        if (projectile.State() == sim::ProjectileState::Flying) {
            continue;
        }
        // Actors move before projectiles in a step: the actor it hit stands where it was hit.
        flight.state = projectile.State();
        if (const sim::Actor* hit = projectile.HitActor()) {
            flight.hitActor = hit->Index();
            flight.hitTime = projectile.HitTime();
            flight.hitActorPosition = hit->Position();
        }
        byId_.erase(found);
    }
    // Runs after the loop, once every ended flight has copied its state and hit from the
    // projectile.
    game_.ReleaseSpentProjectiles();
}

} // namespace sandbox
