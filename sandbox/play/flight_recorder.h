#pragma once
// Each projectile's flight as it happens: launched with its shot, then every update the game made
// of it, taken from the game step by step with what the plug-in did in it, until it hit something
// or was gone. The game lets go of a spent projectile once its flight is taken.

#include <cstddef>
#include <unordered_map>

#include "sandbox/play/playback.h"
#include "sim/game.h"

namespace sandbox {

class FlightRecorder {
public:
    FlightRecorder(sim::Game& game, Playback& out);

    // A projectile just launched by the shot `shot` (index in Playback::shots).
    void Launch(const sim::Projectile& projectile, std::size_t shot);
    // After a step: its updates into the flights.
    void TakeStep();

private:
    sim::Game& game_;
    Playback& out_;
    std::unordered_map<int, std::size_t> byId_; // index in Playback::projectiles
};

} // namespace sandbox
