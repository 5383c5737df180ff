#include "homing/target_selection.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "homing/lock_on.h"
#include "platform/compiler.h"

namespace veerbolt {

namespace {

using game::Vector3;

// Read afresh at every use: the scan keeps no copy of the player.
void* Player(game::PointerGlobal playerPointer) {
    return *playerPointer;
}

// Every check before the distance, in the order that keeps the costly game functions last. The
// first failing check ends it.
bool IsEligibleCandidate(void* candidate, game::EligibilityTest1Fn eligibilityTest1,
                         game::PointerGlobal playerPointer) {
    namespace reference = game::reference;
    if (reference::TypeCode::Read(candidate) != game::kActorTypeCode) {
        return false;
    }
    if (reference::ExclusionTest::Of(candidate)(candidate, true) != 0) {
        return false;
    }
    if (reference::ScanExclusionTest::Of(candidate)(candidate) != 0) {
        return false;
    }
    if ((game::actor::Flags::Read(candidate) & game::actor::kExclusionFlag) != 0) {
        return false;
    }
    if (eligibilityTest1(Player(playerPointer), candidate) == 0) {
        return false;
    }
    // The game fills this in; its content means nothing to the scan.
    alignas(8) std::byte scratch[8];
    return game::EligibilityTest2(Player(playerPointer), candidate, scratch) != 0;
}

// Differences in single precision as the game keeps positions; their squares and sum in double.
double DistanceToPlayer(void* candidate, game::PointerGlobal playerPointer) {
    const Vector3 to = game::reference::Position::Read(candidate);
    const Vector3 from = game::reference::Position::Read(Player(playerPointer));
    const auto dx = static_cast<double>(to.x - from.x);
    const auto dy = static_cast<double>(to.y - from.y);
    const auto dz = static_cast<double>(to.z - from.z);
    return std::sqrt((dx * dx + dy * dy) + dz * dz);
}

} // namespace

void* SelectTarget() {
    if (LockOnModule != nullptr && LockOnTargetSlot != nullptr) {
        // The companion changes its target whenever it likes: one load, taken as it is.
        void* lockOnTarget = *static_cast<void* const volatile*>(LockOnTargetSlot);
        if (lockOnTarget != nullptr) {
            return lockOnTarget;
        }
    }
    return FindNearestTarget();
}

void* FindNearestTarget() {
    namespace actor_list = game::actor_list;
    const void* list = *game::ActorListSingleton;
    if (actor_list::Count::Read(list) == 0) {
        return nullptr;
    }

    // Any finite distance beats it; an infinite or NaN one never does.
    double bestDistance = std::numeric_limits<double>::max();
    void* nearest = nullptr;
    // Fixed since start-up, so taken once per scan (docs/performance.md); the game's globals
    // behind the two addresses, the player pointer and the skipped handle, are read at each use.
    const game::EligibilityTest1Fn eligibilityTest1 = game::EligibilityTest1();
    const std::uint32_t* const skippedHandle = game::SkippedHandle;
    const game::PointerGlobal playerPointer = game::PlayerPointer;
    // The game may change the list between elements: count and array are read before each. The
    // index is compared in 32 bits, the count's width; it stops there before it could pass them.
    for (std::size_t i = 0; static_cast<std::uint32_t>(i) < actor_list::Count::Read(list); ++i) {
        std::uint32_t handle = actor_list::Handles::Read(list)[i];
        if (handle == *skippedHandle) {
            continue;
        }
        // The lookup gets a copy of the handle, never the list element itself, and an empty slot.
        void* found = nullptr;
        game::LookupRefByHandle(&handle, &found);
        // Guards the count: a copy off the slot the game has seen can stay in a register.
        void* const candidate = found;
        if (candidate == nullptr ||
            !IsEligibleCandidate(candidate, eligibilityTest1, playerPointer)) {
            continue;
        }
        const double distance = DistanceToPlayer(candidate, playerPointer);
        // Strict: of equal distances the earlier candidate stays. A new nearest one is rare. A
        // NaN distance fails it quietly: this compare raises no invalid-operation flag, `>` would.
        if (std::isgreater(bestDistance, distance)) [[unlikely]] {
            bestDistance = distance;
            nearest = candidate;
            // Guards the count: keeps the branch, not a minimum and a move run for every actor.
            VEERBOLT_KEEP_IN_MEMORY(bestDistance);
        }
    }
    return nearest;
}

} // namespace veerbolt
