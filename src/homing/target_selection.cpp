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
    // The plug-in's own variables behind the per-actor addresses, read once per scan: where the
    // player pointer and the skipped handle lie, and ImageBase, from which EligibilityTest1 is
    // formed. They are fixed during start-up and never change after it, so each actor gets the
    // address it would get by forming it on the spot, and a copy spares reading them again after
    // every game call. The game's globals behind them, the player pointer and the skipped handle,
    // are still read at each use. The start-up function entries are not copied: a call reads its
    // target straight from the variable, at no extra cost.
    const game::EligibilityTest1Fn eligibilityTest1 = game::EligibilityTest1();
    const std::uint32_t* const skippedHandle = game::SkippedHandle;
    const game::PointerGlobal playerPointer = game::PlayerPointer;
    // The game may change the list between elements: count and array are read before each. The
    // index is 64 bits wide for the address and compared in 32 bits with the 32-bit count, so
    // neither needs widening; it stops at the count before it could pass 32 bits.
    for (std::size_t i = 0; static_cast<std::uint32_t>(i) < actor_list::Count::Read(list); ++i) {
        std::uint32_t handle = actor_list::Handles::Read(list)[i];
        if (handle == *skippedHandle) {
            continue;
        }
        // The lookup gets a copy of the handle, never the list element itself, and an empty slot.
        void* found = nullptr;
        game::LookupRefByHandle(&handle, &found);
        // Copied off the slot, whose address the game has seen: the copy can stay in a register.
        void* const candidate = found;
        if (candidate == nullptr ||
            !IsEligibleCandidate(candidate, eligibilityTest1, playerPointer)) {
            continue;
        }
        const double distance = DistanceToPlayer(candidate, playerPointer);
        // Strict: of equal distances the earlier candidate stays. A new nearest actor is rare
        // (about ln n times in a list in random order), so a branch costs less than a
        // conditional move that runs for every actor.
        if (bestDistance > distance) [[unlikely]] {
            bestDistance = distance;
            nearest = candidate;
            // It lives in its stack slot across the calls anyway; saying so here also keeps the
            // compiler from turning the branch into a minimum and a conditional move.
            VEERBOLT_KEEP_IN_MEMORY(bestDistance);
        }
    }
    return nearest;
}

} // namespace veerbolt
