#pragma once
// Reads the plug-in's decisions from what the game saw: which game functions it called, for which
// object, and what the game answered. Nothing here repeats the plug-in's logic; a fault in the
// plug-in shows as a verdict that the scenario did not ask for.

#include <cstdint>
#include <optional>
#include <vector>

#include "sandbox/playback.h"

namespace sandbox {

// How far one listed handle got through the actor-list scan.
enum class Verdict {
    SkippedHandle,    // passed over without a lookup
    NotLookedUp,      // neither looked up nor the skipped handle: the scan stopped early
    NoReference,      // looked up, and the game has no reference for it
    NotAnActor,       // looked up, then dropped before any test: its type code
    Excluded,         // ExclusionTest answered true
    ScanExcluded,     // ScanExclusionTest answered true
    Flagged,          // dropped after ScanExclusionTest answered false: its flag 0x40000
    NotEligible1,     // EligibilityTest1 answered false
    NotEligible2,     // EligibilityTest2 answered false
    PassedEveryCheck, // a candidate; the nearest of these is the target
};

struct HandleVerdict {
    std::uint32_t handle = 0;
    std::optional<std::size_t> actor; // index in Playback::actors
    Verdict verdict = Verdict::NotLookedUp;
};

// True when the plug-in looked up any listed handle while the shot's event was dispatched.
bool ScanRan(const Playback& playback, const ShotTrace& shot);

// True when the spell-cast sink asked the game for the cast's form.
bool FormLookedUp(const Playback& playback, const ShotTrace& shot);

// The scan of the actor list during the shot's event, one verdict per listed handle in list order.
std::vector<HandleVerdict> ReadScan(const Playback& playback, const ShotTrace& shot);

// What the steering hook did in one projectile update.
struct SteeringStep {
    std::optional<std::size_t> target; // the actor whose scene node or exclusion test it consulted
    bool steered = false; // it found the target's aim node and went on to turn the projectile
};

// For every projectile (in Playback::projectiles order), one step per update.
std::vector<std::vector<SteeringStep>> SteeringByUpdate(const Playback& playback);

} // namespace sandbox
