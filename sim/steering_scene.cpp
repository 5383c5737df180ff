/*
 * Builds the steering hook's gate-failure scenes and places a scene in the simulated game.
 * WithGateFailure changes one field of a copy, so each failure differs from the passing scene in
 * that one respect. PlaceSteeringScene adds the target, has the rig aim the companion at it and
 * switch homing off if asked, and only then spawns the projectile, so the plug-in already holds
 * its target when the projectile appears.
 */
#include "sim/steering_scene.h"

#include <limits>

#include "sim/plugin_rig.h"

namespace sim {

// The scene is taken by value, so the caller's copy stays as it was; the default argument starts
// from the passing scene.
SteeringScene WithGateFailure(GateFailure failure, SteeringScene scene) {
    switch (failure) {
    case GateFailure::HomingOff:
        scene.homingOff = true;
        break;
    case GateFailure::NullProjectile:
        scene.nullProjectile = true;
        break;
    case GateFailure::ProjectileWithoutSceneNode:
        scene.projectileHasSceneNode = false;
        break;
    case GateFailure::KindWithAnotherBitSet:
        scene.kind = 0x100000 | 0x8; // an equality test, not a bit test
        break;
    case GateFailure::KindOfAnotherClass:
        scene.kind = 0x200000;
        break;
    case GateFailure::NoTarget:
        scene.targetSet = false;
        break;
    case GateFailure::TargetOfAnotherType:
        scene.typeCode = 0x3D;
        break;
    case GateFailure::TargetWithoutSceneNode:
        scene.targetHasSceneNode = false;
        break;
    case GateFailure::ExcludedTarget:
        scene.exclusionTest = true;
        break;
    case GateFailure::NullAimLink:
        scene.nullAimLink = true;
        break;
    case GateFailure::NullAimLinkNext:
        scene.nullAimLinkNext = true;
        break;
    case GateFailure::NoAimEntry:
        scene.hasAimEntry = false;
        break;
    case GateFailure::NullNameHolder:
        scene.nullNameHolder = true;
        break;
    case GateFailure::EmptyAimName:
        scene.aimNodeName.clear();
        break;
    case GateFailure::NoNodeOfThatName:
        scene.hasAimNode = false;
        break;
    case GateFailure::TargetNodeGoneByNameSearch:
        scene.targetNodeGoneByNameSearch = true;
        break;
    case GateFailure::ProjectileNodeGoneBySecondAsk:
        scene.projectileNodeGoneBySecondAsk = true;
        break;
    case GateFailure::ProjectileOnAimPoint:
        // The offset from the projectile to the aim point is zero, so it gives no direction.
        scene.position = scene.aimPoint;
        break;
    case GateFailure::OffsetTooSmallToSquare:
        // With the projectile at the origin, the offset is (0, 0, 4.5e-23). Its square, about
        // 2e-45, lies below the smallest normal float.
        scene.aimPoint = {scene.position.x, scene.position.y, scene.position.z + 4.5e-23f};
        break;
    case GateFailure::OffsetSquareOverflows:
        // From the origin the offset is 1e20. The offset itself stays finite, but its square of
        // 1e40 passes the float maximum of about 3.4e38.
        scene.aimPoint = {1e20f, 0.0f, 0.0f};
        break;
    case GateFailure::OffsetOverflows:
        // The difference 3e38 - (-3e38) = 6e38 already exceeds the float maximum, so the offset
        // itself overflows.
        scene.position = {-3e38f, 0.0f, 0.0f};
        scene.aimPoint = {3e38f, 0.0f, 0.0f};
        break;
    case GateFailure::AimPointNotANumber:
        scene.aimPoint.x = std::numeric_limits<float>::quiet_NaN();
        break;
    case GateFailure::AimPointInfinite:
        scene.aimPoint.y = std::numeric_limits<float>::infinity();
        break;
    case GateFailure::SpeedSquareOverflows:
        // A speed of 3e19 squares to 9e38, past the float maximum.
        scene.velocity = {3e19f, 0.0f, 0.0f};
        break;
    case GateFailure::VelocityNotANumber:
        scene.velocity.y = std::numeric_limits<float>::quiet_NaN();
        break;
    }
    return scene;
}

PlacedScene PlaceSteeringScene(PluginRig* rig, const SteeringScene& scene,
                               ProjectileClass projectileClass) {
    // These two failures need an object whose scene node changes between two asks. The simulated
    // game's objects cannot give that.
    if (scene.targetNodeGoneByNameSearch || scene.projectileNodeGoneBySecondAsk) {
        throw RigError("the simulated game's objects answer GetSceneNode alike every time");
    }
    Game& game = Game::Instance();
    ActorDesc target;
    target.name = "target";
    target.position = scene.aimPoint; // the aim node stands right there
    target.aimNodeHeight = 0.0f;
    target.inActorList = false; // named by the companion alone
    target.typeCode = scene.typeCode;
    target.hasSceneNode = scene.targetHasSceneNode;
    target.exclusionTest = scene.exclusionTest;
    target.nullAimLink = scene.nullAimLink;
    target.nullAimLinkNext = scene.nullAimLinkNext;
    target.hasAimEntry = scene.hasAimEntry;
    target.nullNameHolder = scene.nullNameHolder;
    target.aimNodeName = scene.aimNodeName;
    target.hasAimNode = scene.hasAimNode;

    PlacedScene placed;
    placed.target = &game.AddActor(target);
    // Without a rig the game runs without the plug-in: no aim and no switch, just the target and
    // the projectile.
    if (rig != nullptr) {
        rig->AimAt(scene.targetSet ? placed.target->Reference() : nullptr);
        if (scene.homingOff) {
            rig->SwitchHomingOff();
        }
    }

    ProjectileDesc projectile;
    projectile.projectileClass = projectileClass;
    projectile.position = scene.position;
    projectile.velocity = scene.velocity;
    projectile.kind = scene.kind;
    projectile.hasSceneNode = scene.projectileHasSceneNode;
    placed.projectile = &game.SpawnProjectile(projectile);
    // The projectile is spawned in the null case too; only the object handed to the update slot is
    // null.
    placed.object = scene.nullProjectile ? nullptr : placed.projectile->Object();
    return placed;
}

} // namespace sim
