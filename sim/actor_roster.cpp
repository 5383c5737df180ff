/*
 * Keeps the roster's three lists (actor views in add order, sorted walker indices and the body
 * index), which Clear empties together.
 */
#include "sim/actor_roster.h"

#include <algorithm>

#include "sim/game_objects.h"

namespace sim {

Actor& ActorRoster::Add(Actor::Impl& record) {
    actors_.push_back(record.self);
    return *record.self;
}

void ActorRoster::Clear() {
    actors_.clear();
    walkers_.clear();
    bodies_.Clear();
}

void ActorRoster::SetWalking(std::size_t actor, bool walking) {
    // lower_bound keeps walkers_ sorted and without duplicates, so a repeated start or stop
    // changes nothing.
    const auto at = std::lower_bound(walkers_.begin(), walkers_.end(), actor);
    const bool listed = at != walkers_.end() && *at == actor;
    if (walking && !listed) {
        walkers_.insert(at, actor);
    } else if (!walking && listed) {
        walkers_.erase(at);
    }
}

} // namespace sim
