#include "homing/steering_hook.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "game/patch_pointer.h"
#include "homing/find_aim_node.h"
#include "homing/orientation.h"
#include "homing/shared_state.h"
#include "platform/compiler.h"

namespace veerbolt {

using namespace game;

namespace {

// Every gate in order, then the snap re-aim at unchanged speed. Returns before writing anything
// unless every gate has passed.
void SteerProjectile(void* projectile) {
    if (reference::GetSceneNode::Of(projectile)(projectile) == nullptr) {
        return;
    }
    if (projectile::Kind::Read(projectile) != projectile::kSteerableKind) {
        return;
    }
    const Vector3 velocity = projectile::Velocity::Read(projectile);
    float speed =
        std::sqrt((velocity.x * velocity.x + velocity.y * velocity.y) + velocity.z * velocity.z);
    // Guards the count: one float across the game calls below, not three components.
    VEERBOLT_COMPUTE_HERE(speed);

    // One load: a shot on another thread may replace the target, but not halfway through here.
    void* target = CurrentTarget.load(std::memory_order_relaxed);
    if (target == nullptr) {
        return;
    }
    if (reference::TypeCode::Read(target) != kActorTypeCode) {
        return;
    }
    if (reference::GetSceneNode::Of(target)(target) == nullptr) {
        return;
    }
    if (reference::ExclusionTest::Of(target)(target, true) != 0) {
        return;
    }
    void* aimNode = FindAimNode(target);
    if (aimNode == nullptr) {
        return;
    }
    const Vector3 aim = scene_node::WorldPosition::Read(aimNode);
    void* node = reference::GetSceneNode::Of(projectile)(projectile);
    if (node == nullptr) {
        return;
    }

    const Vector3 position = projectile::Position::Read(projectile);
    const float dx = aim.x - position.x;
    const float dy = aim.y - position.y;
    const float dz = aim.z - position.z;
    const float squaredDistance = (dx * dx + dy * dy) + dz * dz;
    // No direction to take when the sum is zero, subnormal (the squares have lost their
    // precision, and a quotient could leave [-1, 1]) or not finite (an overflowing square would
    // turn the direction into zeros); an overflowing speed would write infinities. Both values
    // are at least +0 or NaN, so the ranges below say exactly isnormal and isfinite. NaN fails
    // them quietly: these compares raise no invalid-operation flag, which `<=` would.
    constexpr float kSmallestNormal = std::numeric_limits<float>::min();
    constexpr float kLargestFinite = std::numeric_limits<float>::max();
    if (!(std::isgreaterequal(squaredDistance, kSmallestNormal) &&
          std::islessequal(squaredDistance, kLargestFinite)) ||
        !std::islessequal(speed, kLargestFinite)) {
        return;
    }
    const float distance = std::sqrt(squaredDistance);
    const float x = dx / distance;
    const float y = dy / distance;
    const float z = dz / distance;

    // Written as matrix, velocity, angles, for the count; the defined order (direction, angles,
    // matrix, speed) can't be told from it while the node's matrix and the projectile's angle
    // fields do not overlap (docs/performance.md, "The order of the writes").
    //
    // Straight up or down the matrix would divide by zero; the node keeps the one it has. The
    // test is |z| < 1 on the value the matrix takes the root of: the square of a widened float is
    // exact, so 1 - z*z is positive exactly when |z| < 1, and NaN fails it as it fails |z| < 1.
    if (1.0 - static_cast<double>(z) * static_cast<double>(z) > 0.0) {
        scene_node::Rotation::Write(node, DirectionToRotationMatrix(-static_cast<double>(x), y, z));
    }
    projectile::Velocity::Write(projectile, {x * speed, y * speed, z * speed});
    const Angles angles = DirectionToAngles(x, y, z);
    projectile::Elevation::Write(projectile, angles.elevation);
    projectile::Heading::Write(projectile, angles.heading);
}

// Kept out of line: the hook's switched-off path then needs no stack frame.
VEERBOLT_NOINLINE std::uint64_t SteerThenUpdate(void* projectile, std::uint64_t value) {
    // Guards the count: only passed on, it waits on the stack, not in a saved register.
    VEERBOLT_KEEP_IN_MEMORY(value);
    SteerProjectile(projectile);
    return GameProjectileUpdate(projectile, value);
}

} // namespace

void InstallProjectileHooks() {
    auto* hook = reinterpret_cast<void*>(&OnProjectileUpdate);
    PatchPointer(ProjectileVtableA + projectile::kUpdateSlot, hook);
    PatchPointer(ProjectileVtableB + projectile::kUpdateSlot, hook);
}

std::uint64_t OnProjectileUpdate(void* projectile, std::uint64_t value) {
    // Both classes hand over to the one game update, never to what their slot held before.
    if (HomingDisabled.load(std::memory_order_relaxed) || projectile == nullptr) {
        return GameProjectileUpdate(projectile, value);
    }
    return SteerThenUpdate(projectile, value);
}

} // namespace veerbolt
