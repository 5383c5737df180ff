#pragma once
// A bow shot or spell cast as it happens: what the game looked like to it (the sinks attached,
// homing, the companion's target), then what the plug-in decided, read off the game's calls as the
// event is dispatched: how far the spell-cast sink went, the scan's verdicts with each candidate's
// distance, and, once it is dispatched, whom the plug-in would steer at now. No call is kept.

#include <cstddef>
#include <optional>
#include <vector>

#include "sandbox/play/playback.h"
#include "sandbox/play/scan_verdicts.h"
#include "sim/companion.h"
#include "sim/game.h"

namespace sandbox {

class ShotRecorder : private sim::CallObserver {
public:
    // `out` holds the world's actors, which the game holds in the same order.
    ShotRecorder(sim::Game& game, Playback& out);
    ~ShotRecorder();

    // Before the event is dispatched.
    void Begin(const Event& event, ShotSink sink, std::size_t caster, std::size_t spell,
               bool homingOff, const sim::Companion* companion);
    // After the event and its projectile's launch (none for a cast without one).
    void End(const sim::Projectile* launched);

    std::optional<std::size_t> ActorOf(const void* reference) const;

private:
    void Called(const sim::GameCall& call) override;
    void Settle(const HandleVerdict& verdict);

    sim::Game& game_;
    Playback& out_;
    ShotRecord shot_;
    std::optional<ScanReader> scan_;
    sim::Vec3 player_{};                     // where the player stands at the shot
    std::optional<std::uint64_t> formFound_; // the spell-cast sink's first form lookup, answered
    std::optional<std::uint64_t> castFound_; // and its first cast
    std::vector<std::optional<std::size_t>> entryActors_; // the actor of each entry of the list
};

} // namespace sandbox
