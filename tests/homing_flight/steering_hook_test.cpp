// The projectile hook called directly on stand-in objects, with the game's update replaced by a
// recording double.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fake_objects.h"
#include "game_doubles.h"
#include "homing/shared_state.h"
#include "homing/steering_hook.h"
#include "sim/steering_scene.h"
#include "support/bits.h"

namespace {

using namespace veerbolt::game;
using homing_test::FakeObject;
using homing_test::GameDoubles;

// The upper half set too: the value must travel whole.
constexpr std::uint64_t kValue = 0x8000000F00000123ull;

using test::Bits;

std::array<std::uint32_t, 9> Bits(const RotationMatrix& m) {
    return Bits(m.e);
}

// Marks the node's matrix, so that a kept matrix can be told from a written one.
constexpr RotationMatrix kPreviousMatrix{{0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f}};

Vector3 AsVector(sim::Vec3 v) {
    return {v.x, v.y, v.z};
}

// The steering scene in stand-in objects: by default every gate passes (a projectile at the
// origin flying at (0, 3, 4), a target whose aim node stands at (10, 0, 0)).
struct World {
    FakeObject projectile, projectileNode;
    FakeObject target, targetNode, firstLink, secondLink, aimEntry, aimNode;
    std::string aimName;
    void* projectileArgument = nullptr;

    explicit World(const sim::SteeringScene& scene = {}) : aimName(scene.aimNodeName) {
        projectileArgument = scene.nullProjectile ? nullptr : projectile.Address();
        projectile.sceneNode = scene.projectileHasSceneNode ? projectileNode.Address() : nullptr;
        projectile.sceneNodeAnswers = scene.projectileNodeGoneBySecondAsk ? 1 : 1 << 30;
        projectile.Set<projectile::Kind>(scene.kind);
        projectile.Set<projectile::Position>(AsVector(scene.position));
        projectile.Set<projectile::Velocity>(AsVector(scene.velocity));
        projectile.Set<projectile::Elevation>(0.25f);
        projectile.Set<Field<float, 0x4C>>(0.75f); // between the two angles: never touched
        projectile.Set<projectile::Heading>(0.5f);
        projectileNode.Set<scene_node::Rotation>(kPreviousMatrix);

        target.Set<reference::TypeCode>(scene.typeCode);
        target.sceneNode = scene.targetHasSceneNode ? targetNode.Address() : nullptr;
        target.sceneNodeAnswers = scene.targetNodeGoneByNameSearch ? 1 : 1 << 30;
        target.excluded = scene.exclusionTest ? 1 : 0;
        target.Set<actor::AimLink>(scene.nullAimLink ? nullptr : firstLink.Address());
        firstLink.Set<aim_link::Next>(scene.nullAimLinkNext ? nullptr : secondLink.Address());
        secondLink.Set<aim_link::Entry>(scene.hasAimEntry ? aimEntry.Address() : nullptr);
        SetAimName(scene.nullNameHolder ? nullptr : aimName.c_str());
        targetNode.namedNode = scene.hasAimNode ? aimNode.Address() : nullptr;
        SetAimPoint(AsVector(scene.aimPoint));

        veerbolt::CurrentTarget.store(scene.targetSet ? target.Address() : nullptr);
        veerbolt::HomingDisabled.store(scene.homingOff);
    }

    void SetAimName(const char* name) { aimEntry.Set<aim_entry::NameHolder>(name); }
    void SetAimPoint(Vector3 point) { aimNode.Set<scene_node::WorldPosition>(point); }

    std::uint64_t Update() { return veerbolt::OnProjectileUpdate(projectileArgument, kValue); }

    std::vector<std::vector<std::byte>> Snapshot() const {
        std::vector<std::vector<std::byte>> all;
        for (const FakeObject* object : {&projectile, &projectileNode, &target, &targetNode,
                                         &firstLink, &secondLink, &aimEntry, &aimNode}) {
            all.push_back(object->Bytes());
        }
        return all;
    }
};

TEST(SteeringHook, EveryFailedGateHandsOverWithNothingWritten) {
    for (const sim::GateFailureCase& c : sim::kGateFailures) {
        SCOPED_TRACE(c.name);
        GameDoubles game;
        World world(sim::WithGateFailure(c.failure));
        const auto before = world.Snapshot();

        const std::uint64_t result = world.Update();

        EXPECT_TRUE(world.Snapshot() == before);
        ASSERT_EQ(game.updates.size(), 1u);
        EXPECT_EQ(game.updates[0].projectile, world.projectileArgument);
        EXPECT_EQ(game.updates[0].value, kValue);
        EXPECT_EQ(result, GameDoubles::UpdateResultFor(kValue));
    }
}

// The fields the hook may write: elevation, heading and velocity of the projectile, and its
// node's matrix.
struct WrittenFields {
    float elevation;
    float heading;
    Vector3 velocity;
    RotationMatrix matrix;

    static WrittenFields Of(World& world) {
        return {world.projectile.Get<projectile::Elevation>(),
                world.projectile.Get<projectile::Heading>(),
                world.projectile.Get<projectile::Velocity>(),
                world.projectileNode.Get<scene_node::Rotation>()};
    }
    void PutBack(World& world) const {
        world.projectile.Set<projectile::Elevation>(elevation);
        world.projectile.Set<projectile::Heading>(heading);
        world.projectile.Set<projectile::Velocity>(velocity);
        world.projectileNode.Set<scene_node::Rotation>(matrix);
    }
};

TEST(SteeringHook, WorkedExampleSnapsToTheAimPointAtUnchangedSpeed) {
    GameDoubles game;
    World world;
    const auto before = world.Snapshot();
    const WrittenFields original = WrittenFields::Of(world);

    const std::uint64_t result = world.Update();

    const WrittenFields steered = WrittenFields::Of(world);
    EXPECT_EQ(Bits(steered.velocity), Bits(Vector3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Bits(steered.elevation), Bits(0.0f));
    EXPECT_EQ(Bits(steered.heading), Bits(1.5707964f));
    EXPECT_EQ(Bits(steered.matrix),
              Bits(RotationMatrix{{0.0f, 1.0f, -0.0f, -1.0f, 0.0f, -0.0f, 0.0f, 0.0f, 1.0f}}));
    // Nothing else was written anywhere, not even between the two angles.
    original.PutBack(world);
    EXPECT_TRUE(world.Snapshot() == before);

    // The game's update ran once, after the re-aim, with the same arguments; its result came back.
    ASSERT_EQ(game.updates.size(), 1u);
    EXPECT_EQ(game.updates[0].projectile, world.projectile.Address());
    EXPECT_EQ(game.updates[0].value, kValue);
    EXPECT_EQ(Bits(game.updates[0].velocity), Bits(Vector3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(result, GameDoubles::UpdateResultFor(kValue));

    // The game's lookups got what they expect: the name holder's address, and true.
    EXPECT_EQ(world.targetNode.nameHolderArguments,
              std::vector{static_cast<const char* const*>(
                  aim_entry::NameHolder::Address(world.aimEntry.Address()))});
    EXPECT_EQ(world.target.exclusionArguments, std::vector<bool>{true});
}

// Speed and distance in single precision, to the last bit of the velocity written.
TEST(SteeringHook, SpeedAndDistanceAreSinglePrecision) {
    GameDoubles game;
    World world(sim::LastBitScene());

    world.Update();

    EXPECT_EQ(Bits(world.projectile.Get<projectile::Velocity>()),
              Bits(sim::kLastBitSteeredVelocity));
}

TEST(SteeringHook, ProjectileAtRestTurnsAndStaysAtRest) {
    GameDoubles game;
    World world;
    world.projectile.Set<projectile::Velocity>(Vector3{0.0f, 0.0f, 0.0f});

    world.Update();

    EXPECT_EQ(Bits(world.projectile.Get<projectile::Velocity>()), Bits(Vector3{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Bits(world.projectile.Get<projectile::Heading>()), Bits(1.5707964f));
    EXPECT_EQ(Bits(world.projectileNode.Get<scene_node::Rotation>()),
              Bits(RotationMatrix{{0.0f, 1.0f, -0.0f, -1.0f, 0.0f, -0.0f, 0.0f, 0.0f, 1.0f}}));
    EXPECT_EQ(game.updates.size(), 1u);
}

// Straight up or down the matrix is undefined: velocity and angles are written, the node keeps
// its matrix.
TEST(SteeringHook, VerticalAimKeepsTheNodeMatrix) {
    const struct {
        const char* name;
        Vector3 aimPoint;
        Vector3 velocity;
        float elevation;
    } cases[] = {
        {"up", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 5.0f}, 1.5707964f},
        {"down", {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -5.0f}, -1.5707964f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameDoubles game;
        World world;
        world.SetAimPoint(c.aimPoint);

        world.Update();

        EXPECT_EQ(Bits(world.projectile.Get<projectile::Velocity>()), Bits(c.velocity));
        EXPECT_EQ(Bits(world.projectile.Get<projectile::Elevation>()), Bits(c.elevation));
        EXPECT_EQ(Bits(world.projectile.Get<projectile::Heading>()), Bits(0.0f));
        EXPECT_EQ(Bits(world.projectileNode.Get<scene_node::Rotation>()), Bits(kPreviousMatrix));
        EXPECT_EQ(game.updates.size(), 1u);
    }
}

// CurrentTarget is taken once per update: a shot on another thread that replaces it midway is
// followed from the next update on, by a projectile already in flight.
TEST(SteeringHook, TargetIsTakenOncePerUpdateAndANewOneReaimsInFlight) {
    GameDoubles game;
    World other;
    other.SetAimPoint({0.0f, 10.0f, 0.0f});
    World world;
    world.target.onGetSceneNode = [&] { veerbolt::CurrentTarget.store(other.target.Address()); };

    world.Update();
    EXPECT_EQ(Bits(world.projectile.Get<projectile::Velocity>()), Bits(Vector3{5.0f, 0.0f, 0.0f}));

    world.Update();
    EXPECT_EQ(Bits(world.projectile.Get<projectile::Velocity>()), Bits(Vector3{0.0f, 5.0f, 0.0f}));
    EXPECT_EQ(Bits(world.projectile.Get<projectile::Heading>()), Bits(0.0f));
    EXPECT_EQ(game.updates.size(), 2u);
}

// Finite game data never turns into infinities or NaNs, whatever the magnitudes; when the hook
// steers, the speed is kept and the flight points at the aim point.
TEST(SteeringHook, WildMagnitudesNeverWriteNonFiniteValues) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> exponent(-46.0f, 38.5f);
    std::bernoulli_distribution negative(0.5), zero(0.1);
    auto wild = [&] {
        if (zero(random)) {
            return 0.0f;
        }
        const float magnitude = std::pow(10.0f, exponent(random));
        return negative(random) ? -magnitude : magnitude;
    };
    auto finite = [](Vector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    int steered = 0;
    for (int i = 0; i < 20000; ++i) {
        GameDoubles game;
        World world;
        const Vector3 position{wild(), wild(), wild()};
        const Vector3 velocity{wild(), wild(), wild()};
        const Vector3 aim{wild(), wild(), wild()};
        if (!finite(position) || !finite(velocity) || !finite(aim)) {
            continue; // pow may round up to infinity at the top of the range
        }
        world.projectile.Set<projectile::Position>(position);
        world.projectile.Set<projectile::Velocity>(velocity);
        world.SetAimPoint(aim);
        const auto before = world.Snapshot();

        world.Update();

        const Vector3 after = world.projectile.Get<projectile::Velocity>();
        const RotationMatrix matrix = world.projectileNode.Get<scene_node::Rotation>();
        SCOPED_TRACE(testing::Message()
                     << "p (" << position.x << ", " << position.y << ", " << position.z << ") v ("
                     << velocity.x << ", " << velocity.y << ", " << velocity.z << ") aim (" << aim.x
                     << ", " << aim.y << ", " << aim.z << ")");
        ASSERT_TRUE(finite(after));
        ASSERT_TRUE(std::isfinite(world.projectile.Get<projectile::Elevation>()));
        ASSERT_TRUE(std::isfinite(world.projectile.Get<projectile::Heading>()));
        for (float entry : matrix.e) {
            ASSERT_TRUE(std::isfinite(entry));
        }
        if (world.Snapshot() == before) {
            continue;
        }
        ++steered;
        const auto norm = [](Vector3 v) {
            return std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                             static_cast<double>(v.z) * v.z);
        };
        const double speed = norm(velocity);
        if (speed > 1e-18) { // squares clear of the subnormal range
            ASSERT_NEAR(norm(after) / speed, 1.0, 1e-6);
            const double toward = (static_cast<double>(aim.x) - position.x) * after.x +
                                  (static_cast<double>(aim.y) - position.y) * after.y +
                                  (static_cast<double>(aim.z) - position.z) * after.z;
            ASSERT_GT(toward, 0.0);
        }
    }
    EXPECT_GT(steered, 1000); // the sweep is not all gated-off cases
}

} // namespace
