#pragma once
// The clock and the motion of the world: game time in steps, the walkers moved at each step, and
// one projectile update as GameProjectileUpdate runs it. A projectile moves by its velocity over
// the step (arrows also fall), hits the first actor body its segment passes through, and expires
// after its lifetime. The updates made during a step are kept until the next one.

#include <cstdint>
#include <vector>

#include "sim/actor_roster.h"
#include "sim/game.h"

namespace sim {

class Physics {
public:
    explicit Physics(ActorRoster& actors) : actors_(actors) {}
    // Time and frame back to 0, the physics on, tracks kept. The time step stays as it was set.
    void Reset();

    double Time() const { return time_; }
    double TimeStep() const { return timeStep_; }
    void SetTimeStep(double seconds) { timeStep_ = seconds; }
    std::uint64_t Frame() const { return frame_; }
    // Off: updates hand over and are recorded, and nothing moves.
    void SetOn(bool on) { on_ = on; }
    // Off: projectiles keep no track.
    void SetKeepTracks(bool on) { keepTracks_ = on; }

    // A step begins: the frame counts on and the walkers move; it gives the frame's number. Each
    // update the game dispatches until EndStep, which moves the clock on, is kept.
    std::uint64_t BeginStep();
    void EndStep();
    const std::vector<Game::StepUpdate>& StepUpdates() const { return stepUpdates_; }

    // One update of a projectile that the plug-in handed over: nothing while the physics is off,
    // for the game's probe, or for a projectile no longer flying.
    void Advance(Projectile::Impl& projectile);

private:
    ActorRoster& actors_;
    double time_ = 0.0;
    double timeStep_ = 1.0 / 60.0;
    std::uint64_t frame_ = 0;
    bool on_ = true;
    bool keepTracks_ = true;
    bool stepping_ = false;
    std::vector<Game::StepUpdate> stepUpdates_;
};

} // namespace sim
