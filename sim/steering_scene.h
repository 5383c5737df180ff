#pragma once
// One projectile and one target that every gate of the steering hook passes, and the named list of
// the gate failures: each reason for which the hook hands over to the game without steering,
// as one change to the scene. The hook's unit test builds the scene from stand-in objects, its
// module test and its benchmark in the simulated game (PlaceSteeringScene).
//
// The scene is the worked example: a projectile at the origin flying at (0, 3, 4), speed 5, and an
// aim point at (10, 0, 0). Steered, the velocity becomes (5, 0, 0), the elevation 0, the heading
// 1.5707964 and the node's matrix rows (0, 1, 0), (-1, 0, 0), (0, 0, 1).

#include <cstdint>
#include <string>

#include "sim/game.h"

namespace sim {

class PluginRig;

struct SteeringScene {
    // The projectile whose update runs.
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 velocity{0.0f, 3.0f, 4.0f};
    std::uint32_t kind = 0x100000;
    bool nullProjectile = false; // the update slot is called with null
    bool projectileHasSceneNode = true;
    bool projectileNodeGoneBySecondAsk = false; // answers the first GetSceneNode only

    // The target: the reference the plug-in steers at, and its aim node.
    bool targetSet = true;
    std::uint8_t typeCode = 0x3E;
    bool targetHasSceneNode = true;
    bool targetNodeGoneByNameSearch = false; // answers the first GetSceneNode only
    bool exclusionTest = false;              // ExclusionTest answers true
    bool nullAimLink = false;
    bool nullAimLinkNext = false;
    bool hasAimEntry = true;
    bool nullNameHolder = false;
    std::string aimNodeName = "NPC Spine2 [Spn2]";
    bool hasAimNode = true; // a node of that name under the target's scene node
    Vec3 aimPoint{10.0f, 0.0f, 0.0f};

    // The plug-in.
    bool homingOff = false;
};

// A scene whose steered velocity shows the precision of the speed and the distance: computed in
// single precision, the velocity becomes (72.7625122, 121.270859, 0); the speed in double
// precision gives 121.270851 for y, the distance in double precision 72.7625046 and 121.270851,
// both 72.7625046 and 121.270844.
inline SteeringScene LastBitScene() {
    SteeringScene scene;
    scene.velocity = {100.0f, 100.0f, 1.0f};
    scene.aimPoint = {3.0f, 5.0f, 0.0f};
    return scene;
}
inline constexpr Vec3 kLastBitSteeredVelocity{0x1.230cdp+6f, 0x1.e5155cp+6f, 0.0f};

enum class GateFailure : std::uint8_t {
    HomingOff,
    NullProjectile,
    ProjectileWithoutSceneNode,
    KindWithAnotherBitSet,
    KindOfAnotherClass,
    NoTarget,
    TargetOfAnotherType,
    TargetWithoutSceneNode,
    ExcludedTarget,
    NullAimLink,
    NullAimLinkNext,
    NoAimEntry,
    NullNameHolder,
    EmptyAimName,
    NoNodeOfThatName,
    TargetNodeGoneByNameSearch,
    ProjectileNodeGoneBySecondAsk,
    ProjectileOnAimPoint,
    OffsetTooSmallToSquare,
    OffsetSquareOverflows,
    OffsetOverflows,
    AimPointNotANumber,
    AimPointInfinite,
    SpeedSquareOverflows,
    VelocityNotANumber,
};

struct GateFailureCase {
    GateFailure failure;
    const char* name;
    // The simulated game can play it: its objects answer every call alike, so a scene node that
    // goes away between two asks is for stand-in objects only.
    bool inSimulatedGame;
};

inline constexpr GateFailureCase kGateFailures[] = {
    {GateFailure::HomingOff, "homing switched off", true},
    {GateFailure::NullProjectile, "null projectile", true},
    {GateFailure::ProjectileWithoutSceneNode, "projectile without a scene node", true},
    {GateFailure::KindWithAnotherBitSet, "kind with another bit set too", true},
    {GateFailure::KindOfAnotherClass, "kind of another class", true},
    {GateFailure::NoTarget, "no target", true},
    {GateFailure::TargetOfAnotherType, "target of another type", true},
    {GateFailure::TargetWithoutSceneNode, "target without a scene node", true},
    {GateFailure::ExcludedTarget, "excluded target", true},
    {GateFailure::NullAimLink, "null aim link", true},
    {GateFailure::NullAimLinkNext, "null aim link's next", true},
    {GateFailure::NoAimEntry, "no aim entry", true},
    {GateFailure::NullNameHolder, "null name holder", true},
    {GateFailure::EmptyAimName, "empty aim name", true},
    {GateFailure::NoNodeOfThatName, "no node of that name", true},
    {GateFailure::TargetNodeGoneByNameSearch, "target's scene node gone by the name search", false},
    {GateFailure::ProjectileNodeGoneBySecondAsk, "projectile's scene node gone by the second ask",
     false},
    {GateFailure::ProjectileOnAimPoint, "projectile on the aim point", true},
    // The squares are subnormal: a direction from them could leave [-1, 1].
    {GateFailure::OffsetTooSmallToSquare, "offset too small to square", true},
    {GateFailure::OffsetSquareOverflows, "offset whose square overflows", true},
    {GateFailure::OffsetOverflows, "offset that overflows", true},
    {GateFailure::AimPointNotANumber, "aim point not a number", true},
    {GateFailure::AimPointInfinite, "aim point infinite", true},
    {GateFailure::SpeedSquareOverflows, "speed whose square overflows", true},
    {GateFailure::VelocityNotANumber, "velocity not a number", true},
};

// The scene with one gate failing.
SteeringScene WithGateFailure(GateFailure failure, SteeringScene scene = {});

// The scene in the simulated game (Game::Instance(), with the plug-in started by `rig`, its
// companion loaded; null: a game without the plug-in): the target added (named only by the
// companion) and aimed at with a bow shot, homing switched off if asked (the game must record),
// the projectile spawned.
struct PlacedScene {
    Actor* target = nullptr;
    Projectile* projectile = nullptr;
    void* object = nullptr; // what the update slot is called with: the projectile, or null
};
PlacedScene PlaceSteeringScene(PluginRig* rig, const SteeringScene& scene,
                               ProjectileClass projectileClass = ProjectileClass::Arrow);

} // namespace sim
