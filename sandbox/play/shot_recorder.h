#pragma once
// A bow shot or spell cast as it happens: what the game looked like to it (the sinks attached,
// homing, the companion's target), then, once the event is dispatched, what the plug-in decided,
// read off the game's records of that dispatch: how far the spell-cast sink went, the scan's
// verdicts with each candidate's distance, and whom the plug-in would steer at now. The records
// behind them are let go at once.

#include <cstddef>
#include <optional>
#include <unordered_map>

#include "sandbox/play/playback.h"
#include "sim/companion.h"
#include "sim/game.h"

namespace sandbox {

class ShotRecorder {
public:
    // `out` holds the world's actors, which the game holds in the same order.
    ShotRecorder(sim::Game& game, Playback& out);

    // Before the event is dispatched.
    void Begin(const Event& event, ShotKind kind, std::size_t caster, std::size_t spell,
               bool homingOff, const sim::Companion* companion);
    // After the event and its projectile's launch (none for a cast without one).
    void End(const sim::Projectile* launched);

    std::optional<std::size_t> ActorOf(const void* reference) const;

private:
    void ReadCast();
    void ReadScanOfThisShot();

    sim::Game& game_;
    Playback& out_;
    ShotRecord shot_;
    std::unordered_map<const void*, std::size_t> byReference_;
    std::unordered_map<std::uint32_t, std::size_t> byHandle_;
};

} // namespace sandbox
