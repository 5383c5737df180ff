#pragma once
// How far each listed handle got through the plug-in's scan of the actor list, read from the game's
// record of the calls the plug-in made while a shot's event was dispatched. The game records what
// each call was about (its candidate) and what it answered; the verdict of a candidate is what the
// last call about it gave, by one table (VerdictOfLastCall). That table is the only place the
// sandbox names the scan's checks, and a test pins it against the loaded module.

#include <cstdint>
#include <span>
#include <vector>

#include "sim/game.h"

namespace sandbox {

enum class Verdict : std::uint8_t {
    SkippedHandle,    // passed over without a lookup: the handle the game marks as skipped
    NotLookedUp,      // neither looked up nor the skipped handle: the scan stopped early
    NoReference,      // looked up, and the game has no reference for it
    NotAnActor,       // looked up, then dropped before any test: its type code
    Excluded,         // ExclusionTest answered true
    ScanExcluded,     // ScanExclusionTest answered true
    Flagged,          // dropped after ScanExclusionTest answered false: its flag 0x40000
    NotEligible1,     // EligibilityTest1 answered false
    NotEligible2,     // EligibilityTest2 answered false
    PassedEveryCheck, // a candidate; the nearest of these is the target
    Unexplained,      // a last call that the table does not know: the plug-in changed its scan
};

// The verdict that the last call about a candidate gives, with the game's answer to it.
Verdict VerdictOfLastCall(const sim::GameCall& last);

// One listed handle and where the scan left it.
struct HandleVerdict {
    std::uint32_t handle = 0;
    const void* reference = nullptr; // what the lookup found, if it looked the handle up
    Verdict verdict = Verdict::NotLookedUp;
};

// The scan among `calls` (the game's record of one shot's dispatch), one verdict per handle of
// `list` in list order. `skipped` is the handle the game marks as skipped.
std::vector<HandleVerdict> ReadScan(std::span<const sim::GameCall> calls,
                                    std::span<const std::uint32_t> list, std::uint32_t skipped);

// Whether the plug-in looked any handle up among `calls`.
bool Scanned(std::span<const sim::GameCall> calls);

} // namespace sandbox
