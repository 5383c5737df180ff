#include "homing/target_selection.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "homing/lock_on.h"

namespace veerbolt {

namespace {

using game::Vector3;

// Read afresh at every use: the scan keeps no copy of the player.
void* Player() {
    return *game::PlayerPointer;
}

// Every check before the distance, in the order that keeps the costly game functions last. The
// first failing check ends it.
bool IsEligibleCandidate(void* candidate) {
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
    if (game::EligibilityTest1()(Player(), candidate) == 0) {
        return false;
    }
    // The game fills this in; its content means nothing to the scan.
    alignas(8) std::byte scratch[8];
    return game::EligibilityTest2(Player(), candidate, scratch) != 0;
}

// Differences in single precision as the game keeps positions; their squares and sum in double.
double DistanceToPlayer(void* candidate) {
    const Vector3 to = game::reference::Position::Read(candidate);
    const Vector3 from = game::reference::Position::Read(Player());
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
    // The game may change the list between elements: count and array are read before each.
    for (std::uint32_t i = 0; i < actor_list::Count::Read(list); ++i) {
        std::uint32_t handle = actor_list::Handles::Read(list)[i];
        if (handle == *game::SkippedHandle) {
            continue;
        }
        // The lookup gets a copy of the handle, never the list element itself.
        void* candidate = nullptr;
        game::LookupRefByHandle(&handle, &candidate);
        if (candidate == nullptr || !IsEligibleCandidate(candidate)) {
            continue;
        }
        const double distance = DistanceToPlayer(candidate);
        // Strict: of equal distances the earlier candidate stays.
        if (bestDistance > distance) {
            bestDistance = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace veerbolt
