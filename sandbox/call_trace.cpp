/*
 * Reads the plug-in's choices from the log of game calls kept in Playback. Each shot owns a range
 * of call indices. ReadScan walks that range's handle lookups in list order and judges each
 * looked-up actor from the calls made before the next lookup. SteeringByUpdate walks the whole log
 * once, split at the starts of update steps. It gathers what the hook consulted for each
 * projectile until that projectile's own update call closes the step.
 */
#include "sandbox/call_trace.h"

#include <algorithm>
#include <unordered_map>

namespace sandbox {
namespace {

using sim::GameCall;
using sim::GameFn;

// A half-open range of calls.
struct Window {
    std::vector<GameCall>::const_iterator begin;
    std::vector<GameCall>::const_iterator end;
};

Window ShotWindow(const Playback& playback, const ShotTrace& shot) {
    const auto base = playback.calls.begin();
    // callsBegin and callsEnd are indices into playback.calls and must not exceed its size.
    return {base + static_cast<std::ptrdiff_t>(shot.callsBegin),
            base + static_cast<std::ptrdiff_t>(shot.callsEnd)};
}

// The caller chooses which argument holds the actor, since the tests pass it in different
// positions.
bool Called(const Window& window, GameFn fn, std::size_t argument, std::uint64_t value) {
    return std::any_of(window.begin, window.end, [&](const GameCall& call) {
        return call.fn == fn && call.args[argument] == value;
    });
}

bool Any(const Window& window, GameFn fn) {
    return std::any_of(window.begin, window.end,
                       [fn](const GameCall& call) { return call.fn == fn; });
}

// The verdict for a candidate that was looked up, from the calls made about it before the next
// lookup. The game's answers are the actor's own: a test that was called and was followed by the
// next one answered "go on".
Verdict Judge(const ActorTrace& actor, std::uintptr_t player, const Window& calls) {
    const std::uint64_t self = actor.reference;
    // Without an ExclusionTest call about it, the actor was dropped before any test.
    if (!Called(calls, GameFn::ExclusionTest, 0, self)) {
        return Verdict::NotAnActor;
    }
    // ExclusionTest was called but the next test was not, so it answered true.
    if (!Called(calls, GameFn::ScanExclusionTest, 0, self)) {
        return Verdict::Excluded;
    }
    const bool test1 = std::any_of(calls.begin, calls.end, [&](const GameCall& call) {
        return call.fn == GameFn::EligibilityTest1 && call.args[0] == player &&
               call.args[1] == self;
    });
    if (!test1) {
        // Without EligibilityTest1, it was dropped after ScanExclusionTest: that test's own
        // answer, taken from the descriptor, decides between the two causes.
        return actor.desc.scanExclusionTest ? Verdict::ScanExcluded : Verdict::Flagged;
    }
    // EligibilityTest2 takes the actor as its second argument.
    if (!Called(calls, GameFn::EligibilityTest2, 1, self)) {
        return Verdict::NotEligible1;
    }
    // Nothing follows the last test, so its answer can only be read from the descriptor.
    return actor.desc.eligibilityTest2 ? Verdict::PassedEveryCheck : Verdict::NotEligible2;
}

} // namespace

bool ScanRan(const Playback& playback, const ShotTrace& shot) {
    return Any(ShotWindow(playback, shot), GameFn::LookupRefByHandle);
}

bool FormLookedUp(const Playback& playback, const ShotTrace& shot) {
    return Any(ShotWindow(playback, shot), GameFn::LookupFormById);
}

// Lookups must come in list order. For example, with list {A, S, B} where S is skipped, the
// lookups are for A and then B. At S the cursor rests on B's lookup, whose handle differs, so S is
// judged SkippedHandle and the cursor stays for B to match.
std::vector<HandleVerdict> ReadScan(const Playback& playback, const ShotTrace& shot) {
    const Window window = ShotWindow(playback, shot);
    // The player is the first actor, and EligibilityTest1 must name it as its first argument.
    const std::uintptr_t player = playback.actors.front().reference;
    auto isLookup = [](const GameCall& call) { return call.fn == GameFn::LookupRefByHandle; };

    std::vector<HandleVerdict> verdicts;
    auto cursor = std::find_if(window.begin, window.end, isLookup);
    for (const std::uint32_t handle : shot.listHandles) {
        HandleVerdict verdict;
        verdict.handle = handle;
        verdict.actor = playback.ActorByHandle(handle);
        // The looked-up handle is the lookup's third argument. Once the lookups run out, every
        // remaining listed handle is either the skipped one or was never reached.
        if (cursor == window.end || cursor->args[2] != handle) {
            verdict.verdict =
                handle == playback.skippedHandle ? Verdict::SkippedHandle : Verdict::NotLookedUp;
            verdicts.push_back(verdict);
            continue;
        }
        // The calls between this lookup and the next belong to this candidate alone.
        const auto next = std::find_if(cursor + 1, window.end, isLookup);
        verdict.verdict = verdict.actor
                              ? Judge(playback.actors[*verdict.actor], player, {cursor + 1, next})
                              : Verdict::NoReference;
        verdicts.push_back(verdict);
        cursor = next;
    }
    return verdicts;
}

std::vector<std::vector<SteeringStep>> SteeringByUpdate(const Playback& playback) {
    std::unordered_map<std::uintptr_t, std::size_t> byObject;
    for (std::size_t i = 0; i < playback.projectiles.size(); ++i) {
        // Maps each projectile object to its index, so an update call can be credited to its
        // projectile.
        byObject[playback.projectiles[i].object] = i;
    }
    std::vector<std::vector<SteeringStep>> steps(playback.projectiles.size());

    // Within an update step each projectile's update ends with the game's own update; what the
    // hook did lies between that and the end of the previous projectile's update. Having found
    // the aim node, the hook asks for the projectile's scene node once more, to turn it.
    const auto& calls = playback.calls;
    auto stepBegin = playback.stepBegins.begin();
    SteeringStep current;
    bool foundNode = false;
    bool inStep = false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // A while loop, so several step starts at the same index open just one step; calls before
        // the first step start are ignored.
        while (stepBegin != playback.stepBegins.end() && *stepBegin == i) {
            inStep = true;
            current = {};
            foundNode = false;
            ++stepBegin;
        }
        const GameCall& call = calls[i];
        if (!inStep) {
            continue;
        }
        switch (call.fn) {
        case GameFn::GetSceneNode:
        case GameFn::ExclusionTest:
            if (auto actor = playback.ActorByReference(call.args[0])) {
                // The first actor consulted in a step stays its target.
                if (!current.target) {
                    current.target = actor;
                }
            } else if (call.fn == GameFn::GetSceneNode && foundNode) {
                // A scene-node query for a non-actor after the aim node was found counts as
                // turning the projectile.
                current.steered = true;
            }
            break;
        case GameFn::FindNodeByName:
            foundNode = true;
            break;
        case GameFn::ProjectileUpdate:
        case GameFn::ReplacedSlot:
            // Either update call closes the step. A call for an object that is not a known
            // projectile discards what was gathered.
            if (auto found = byObject.find(call.args[0]); found != byObject.end()) {
                steps[found->second].push_back(current);
            }
            current = {};
            foundNode = false;
            break;
        default:
            break;
        }
    }
    return steps;
}

} // namespace sandbox
