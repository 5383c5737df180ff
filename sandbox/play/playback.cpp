/*
 * A flight's launch takes its shot's time. Update u spans from step firstStep + u to one timeStep
 * later.
 */
#include "sandbox/play/playback.h"

namespace sandbox {

double Playback::LaunchTime(const FlightRecord& flight) const {
    return shots[flight.shot].time;
}

double Playback::UpdateBegins(const FlightRecord& flight, std::size_t u) const {
    return stepTimes[flight.firstStep + u];
}

double Playback::UpdateEnds(const FlightRecord& flight, std::size_t u) const {
    return UpdateBegins(flight, u) + scenario.timeStep;
}

const FlightRecord* Playback::FlightOf(const ShotRecord& shot) const {
    if (!shot.projectile) {
        return nullptr;
    }
    // Projectiles are numbered from 1 in launch order, and every one is kept.
    const auto index = static_cast<std::size_t>(*shot.projectile - 1);
    return index < projectiles.size() ? &projectiles[index] : nullptr;
}

} // namespace sandbox
