// What the simulated game records of the plug-in's decisions as it makes them: for each update it
// dispatches, whether the plug-in steered and which actor it consulted as its target; and whom the
// plug-in would steer at, asked with a projectile of the game's own. The sandbox reads these
// records instead of working the plug-in's decisions out again, so they must hold for every way
// the hook can end an update.

#include <gtest/gtest.h>

#include "flight_state.h"
#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "sim/steering_scene.h"
#include "support/plugin_test.h"

namespace {

using homing_test::Flight;
using sim::GateFailure;

// A projectile far from every body, flying away from them.
constexpr sim::ProjectileDesc kFarAway{.position = {0.0f, -5000.0f, 0.0f},
                                       .velocity = {0.0f, -100.0f, 0.0f}};

class GameRecords : public test::PluginTest {
protected:
    void SetUp() override { game.Reset(); }
    void TearDown() override {
        StopHost();
        game.Reset();
    }
    sim::PlacedScene Place(const sim::SteeringScene& scene) {
        game.Reset();
        sim::PluginRig& rig = StartRig();
        rig.LoadCompanion();
        rig.Start();
        return sim::PlaceSteeringScene(&rig, scene);
    }

    sim::Game& game = sim::Game::Instance();
};

// The gates that the hook passes before it consults its target: failing one of them, the update
// consulted no actor.
bool FailsBeforeTheTarget(GateFailure failure) {
    switch (failure) {
    case GateFailure::HomingOff:
    case GateFailure::NullProjectile:
    case GateFailure::ProjectileWithoutSceneNode:
    case GateFailure::KindWithAnotherBitSet:
    case GateFailure::KindOfAnotherClass:
    case GateFailure::NoTarget:
    case GateFailure::TargetOfAnotherType:
        return true;
    default:
        return false;
    }
}

// Every way the hook hands over without steering, the zero distance among them where it gets as
// far as the offset: not steered, the angles as they were, and the target named exactly when the
// hook got as far as consulting it.
TEST_F(GameRecords, AnUpdateThatIsNotSteeredSaysSoAndNamesTheTargetItConsulted) {
    for (const sim::GateFailureCase& gate : sim::kGateFailures) {
        if (!gate.inSimulatedGame || gate.failure == GateFailure::NullProjectile) {
            continue; // a null object is no projectile of the game's: the game records nothing
        }
        SCOPED_TRACE(gate.name);
        const sim::PlacedScene placed = Place(sim::WithGateFailure(gate.failure));
        const Flight before = Flight::Of(*placed.projectile);
        game.UpdateProjectile(*placed.projectile, 1);

        ASSERT_EQ(placed.projectile->Track().size(), 1u);
        const sim::UpdateRecord& record = placed.projectile->Track().front();
        EXPECT_FALSE(record.steered);
        EXPECT_EQ(record.target, FailsBeforeTheTarget(gate.failure) ? nullptr : placed.target);
        EXPECT_EQ(Flight::Of(*placed.projectile).elevation, before.elevation);
        EXPECT_EQ(Flight::Of(*placed.projectile).heading, before.heading);
    }
}

// Steered, also when the plug-in writes the velocity the projectile already had: it flies straight
// at the aim point at the speed it keeps.
TEST_F(GameRecords, AnUpdateThatIsSteeredSaysSoEvenWhenTheVelocityStaysTheSame) {
    sim::SteeringScene alreadyAimed;
    alreadyAimed.velocity = {5.0f, 0.0f, 0.0f};
    for (const auto& [what, scene] :
         {std::pair{"turned", sim::SteeringScene{}}, std::pair{"already aimed", alreadyAimed}}) {
        SCOPED_TRACE(what);
        const sim::PlacedScene placed = Place(scene);
        game.UpdateProjectile(*placed.projectile, 1);
        ASSERT_EQ(placed.projectile->Track().size(), 1u);
        EXPECT_TRUE(placed.projectile->Track().front().steered);
        EXPECT_EQ(placed.projectile->Track().front().target, placed.target);
    }
}

// A step's updates, as a long run takes them, are the ones the projectiles keep.
TEST_F(GameRecords, EachStepHandsOutTheUpdatesItMade) {
    const sim::PlacedScene placed = Place({});
    sim::Projectile& second = game.SpawnProjectile(kFarAway);
    game.Step();
    ASSERT_EQ(game.LastStepUpdates().size(), 2u);
    EXPECT_EQ(game.LastStepUpdates()[0].projectile, placed.projectile);
    EXPECT_EQ(game.LastStepUpdates()[1].projectile, &second);
    EXPECT_TRUE(game.LastStepUpdates()[1].record.steered);
    EXPECT_EQ(game.LastStepUpdates()[1].record.target, placed.target);
    EXPECT_EQ(game.LastStepUpdates()[1].record.position.y, second.Track().back().position.y);
}

// The probe names the stored target without leaving a trace in the world or in the record; with
// homing off or no target it names none.
TEST_F(GameRecords, TheProbeNamesTheStoredTargetAndChangesNothing) {
    struct Case {
        const char* what;
        sim::SteeringScene scene;
        bool named;
    };
    sim::SteeringScene homingOff;
    homingOff.homingOff = true;
    sim::SteeringScene noTarget;
    noTarget.targetSet = false;
    sim::SteeringScene noAimNode;
    noAimNode.hasAimNode = false;
    const Case cases[] = {
        {"a target", {}, true},
        {"a target that can't be steered at", noAimNode, true},
        {"homing off", homingOff, false},
        {"no target", noTarget, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sim::PlacedScene placed = Place(c.scene);
        game.ClearCalls();
        const Flight before = Flight::Of(*placed.projectile);
        EXPECT_EQ(game.ProbeTarget(), c.named ? placed.target : nullptr);
        EXPECT_TRUE(game.Calls().empty());
        EXPECT_EQ(Flight::Of(*placed.projectile), before);
        EXPECT_EQ(game.Projectiles().size(), 1u);
    }
}

TEST_F(GameRecords, SpentProjectilesCanBeLetGoAndIdsGoOnCounting) {
    Place({}); // projectile 1 starts inside the target's body: hit at its first update
    game.SpawnProjectile(kFarAway);
    game.Step();
    ASSERT_EQ(game.Projectiles()[0]->State(), sim::ProjectileState::Hit);
    game.ReleaseSpentProjectiles();
    ASSERT_EQ(game.Projectiles().size(), 1u);
    EXPECT_EQ(game.Projectiles()[0]->Id(), 2);
    EXPECT_EQ(game.SpawnProjectile(kFarAway).Id(), 3);
}

} // namespace
