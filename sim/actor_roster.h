#pragma once
// The world's actors in the order they were made, the player first: which of them walk, and where
// their bodies stand. What the world adds actors to, what an actor's setters keep up to date, and
// all that the physics knows of the actors.

#include <cstddef>
#include <vector>

#include "sim/body_index.h"
#include "sim/game.h"

namespace sim {

class ActorRoster {
public:
    // The view of a new actor (the one its record holds), whose record's index is the roster's
    // size before it.
    Actor& Add(Actor::Impl& record);
    // Forgets every actor; the records are the world's to end.
    void Clear();

    const std::vector<Actor*>& All() const { return actors_; }
    // The actors with a velocity, by index: the ones a step moves.
    const std::vector<std::size_t>& Walkers() const { return walkers_; }
    void SetWalking(std::size_t actor, bool walking);
    // Every actor's body but the player's, by where it stands.
    BodyIndex& Bodies() { return bodies_; }

private:
    std::vector<Actor*> actors_;
    std::vector<std::size_t> walkers_;
    BodyIndex bodies_;
};

} // namespace sim
