// The plug-in module as the game loads it: the rig loads it and sends the input-loaded message,
// and the simulated game reaches its hooks and sinks only through raw slot calls. The simulation
// declares its own offsets, so a layout that differs between it and the plug-in fails here. A
// shot sets the target the way the game sets it: the companion's target, taken by the bow-shot
// sink without a test of its own, lets any reference become the target.

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "flight_state.h"
#include "sim/companion.h"
#include "sim/game.h"
#include "sim/host.h"
#include "sim/image_symbols.h"
#include "sim/plugin_rig.h"
#include "sim/steering_scene.h"
#include "support/plugin_test.h"

namespace {

using homing_test::Address;
using homing_test::Bits;
using homing_test::Flight;
using sim::GameFn;
using sim::ProjectileClass;

constexpr std::uint64_t kValue = 0x8000000F00000123ull;

const char* TableName(ProjectileClass projectileClass) {
    return projectileClass == ProjectileClass::Arrow ? "table A" : "table B";
}

class ModuleFlight : public test::PluginTest {
protected:
    void SetUp() override { game.Reset(); }
    void TearDown() override {
        StopHost();
        game.Reset(); // the tables would still lead into the unloaded module
    }
    // A fresh game with the plug-in started and the companion loaded, and the steering scene
    // placed in it; the game runs no physics and has recorded nothing yet.
    sim::PlacedScene StartWithScene(const sim::SteeringScene& scene,
                                    ProjectileClass projectileClass) {
        game.Reset();
        sim::PluginRig& rig = StartRig();
        rig.LoadCompanion();
        rig.Start();
        const sim::PlacedScene placed = sim::PlaceSteeringScene(&rig, scene, projectileClass);
        game.SetPhysics(false);
        game.ClearCalls();
        return placed;
    }

    sim::Game& game = sim::Game::Instance();
};

TEST_F(ModuleFlight, LoadRedirectsBothProjectileSlotsToOneHookAndTheToggleSlot) {
    const std::vector<std::byte> before = game.SnapshotData();
    sim::Host& host = StartHost();
    ASSERT_TRUE(host.Query().accepted);
    ASSERT_TRUE(host.Load());
    const std::vector<std::byte> after = game.SnapshotData();

    using namespace sim::layout::image;
    void** slotA = game.TableSlot(kProjectileVtableA, 134);
    void** slotB = game.TableSlot(kProjectileVtableB, 134);
    void** toggleSlot = game.TableSlot(kToggleHandlerVtable, 4);
    EXPECT_EQ(*slotA, *slotB);
    EXPECT_NE(*slotA, game.OriginalSlotValue(kProjectileVtableA, 134));
    EXPECT_NE(*toggleSlot, game.OriginalSlotValue(kToggleHandlerVtable, 4));
    EXPECT_NE(*toggleSlot, *slotA);
    for (void** slot : {slotA, slotB, toggleSlot}) {
        EXPECT_EQ(game.Protection(slot), 0x02u);
    }
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(homing_test::ChangedWords(before, after), 3);
}

TEST_F(ModuleFlight, EveryFailedGateHandsOverThroughEitherTableWithNothingWritten) {
    for (const sim::GateFailureCase& c : sim::kGateFailures) {
        if (!c.inSimulatedGame) {
            continue;
        }
        for (ProjectileClass projectileClass : {ProjectileClass::Arrow, ProjectileClass::Missile}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << TableName(projectileClass));
            const sim::PlacedScene placed =
                StartWithScene(sim::WithGateFailure(c.failure), projectileClass);
            void* object = placed.object;
            const Flight before = Flight::Of(*placed.projectile);

            const std::uint64_t result = game.CallProjectileSlot(projectileClass, object, kValue);

            EXPECT_TRUE(Flight::Of(*placed.projectile) == before);
            const auto updates = game.CallsOf(GameFn::GameProjectileUpdate);
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates[0].args[0], Address(object));
            EXPECT_EQ(updates[0].args[1], kValue);
            EXPECT_EQ(game.Calls().back().fn, GameFn::GameProjectileUpdate);
            EXPECT_TRUE(game.CallsOf(GameFn::ReplacedSlot).empty());
            EXPECT_EQ(result, sim::Game::UpdateResultFor(kValue));
        }
    }
}

// A NaN in the game's numbers stops the steering silently: the gates compare without raising the
// invalid-operation flag, which in a process that unmasks it would fault instead.
TEST_F(ModuleFlight, NotANumberHandsOverWithoutRaisingTheInvalidFlag) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        sim::SteeringScene scene;
    };
    sim::SteeringScene position;
    position.position.x = kNaN;
    const Case cases[] = {
        {"position not a number", position},
        {"velocity not a number", sim::WithGateFailure(sim::GateFailure::VelocityNotANumber)},
        {"aim point not a number", sim::WithGateFailure(sim::GateFailure::AimPointNotANumber)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sim::PlacedScene placed = StartWithScene(c.scene, ProjectileClass::Arrow);

        std::feclearexcept(FE_ALL_EXCEPT);
        game.CallProjectileSlot(ProjectileClass::Arrow, placed.object, kValue);
        const int raised = std::fetestexcept(FE_INVALID);

        EXPECT_EQ(raised, 0);
        ASSERT_FALSE(game.Calls().empty());
        EXPECT_EQ(game.Calls().back().fn, GameFn::GameProjectileUpdate);
    }
}

// The scan compares a NaN distance as quietly: the candidate is never chosen, and no flag is
// raised, wherever it stands in the list.
TEST_F(ModuleFlight, ScanPassesOverANotANumberDistanceWithoutRaisingTheInvalidFlag) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const sim::Vec3 lost{kNaN, 500.0f, 0.0f};
    const sim::Vec3 ahead{0.0f, 500.0f, 0.0f};
    struct Case {
        const char* name;
        std::vector<sim::Vec3> positions; // in list order
        std::string chosen;               // empty: no target
    };
    const Case cases[] = {
        {"alone", {lost}, ""},
        {"before one that qualifies", {lost, ahead}, "actor 1"},
        {"after one that qualifies", {ahead, lost}, "actor 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Reset();
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            game.AddActor({.name = "actor " + std::to_string(i), .position = c.positions[i]});
        }
        StartPlugin();
        game.ClearCalls();

        std::feclearexcept(FE_ALL_EXCEPT);
        game.DispatchBowShotEvent(nullptr);
        const int raised = std::fetestexcept(FE_INVALID);

        EXPECT_EQ(raised, 0);
        ASSERT_EQ(game.CallsOf(GameFn::EligibilityTest2).size(), c.positions.size());
        const sim::Actor* target = game.ProbeTarget();
        EXPECT_EQ(target != nullptr ? target->Name() : "", c.chosen);
    }
}

// So does the toggle, through its raw slot: a NaN press value or held time compares false, and
// quietly. It begins no press and toggles nothing, but a long hold toggles whatever the press
// value.
TEST_F(ModuleFlight, ToggleTakesNotANumberWithoutRaisingTheInvalidFlag) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    StartPlugin();
    struct Step {
        const char* name;
        float pressValue;
        float holdTime;
        std::uint64_t result; // 0: consumed
    };
    const Step steps[] = {
        {"press value NaN: no press-begin", kNaN, 0.0f, 0},
        {"held time NaN, not armed: consumed", 1.0f, kNaN, 0},
        {"press-begin arms", 1.0f, 0.0f, sim::Game::kToggleHandlerResult},
        {"held time NaN, armed: no toggle", 1.0f, kNaN, 0},
        {"press value NaN, armed and held long: toggles", kNaN, 2.5f,
         sim::Game::kNotificationResult},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::feclearexcept(FE_ALL_EXCEPT);
        const std::uint64_t result = game.SendControl(step.pressValue, step.holdTime);
        const int raised = std::fetestexcept(FE_INVALID);

        EXPECT_EQ(raised, 0);
        EXPECT_EQ(result, step.result);
    }
    EXPECT_EQ(game.Notifications(), std::vector<std::string>{sim::kHomingDisabledNotice});
}

TEST_F(ModuleFlight, WorkedExampleThroughBothTablesInTheGatesOrder) {
    for (ProjectileClass projectileClass : {ProjectileClass::Arrow, ProjectileClass::Missile}) {
        SCOPED_TRACE(TableName(projectileClass));
        const sim::PlacedScene placed = StartWithScene(sim::SteeringScene{}, projectileClass);
        const sim::Actor& target = *placed.target;
        sim::Projectile& projectile = *placed.projectile;

        const std::uint64_t result = game.UpdateProjectile(projectile, kValue);

        const Flight expected{{Bits(5.0f), Bits(0.0f), Bits(0.0f)},
                              Bits(0.0f),
                              Bits(1.5707964f),
                              {Bits(0.0f), Bits(1.0f), Bits(-0.0f), Bits(-1.0f), Bits(0.0f),
                               Bits(-0.0f), Bits(0.0f), Bits(0.0f), Bits(1.0f)}};
        EXPECT_TRUE(Flight::Of(projectile) == expected);
        EXPECT_EQ(result, sim::Game::UpdateResultFor(kValue));

        const std::vector<sim::GameCall>& calls = game.Calls();
        const std::vector<GameFn> order{GameFn::GetSceneNode,        GameFn::GetSceneNode,
                                        GameFn::ExclusionTest,       GameFn::GetSceneNode,
                                        GameFn::FindNodeByName,      GameFn::GetSceneNode,
                                        GameFn::GameProjectileUpdate};
        ASSERT_EQ(calls.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(calls[i].fn, order[i]) << i << ": " << sim::GameFnName(calls[i].fn);
        }
        EXPECT_EQ(calls[0].args[0], Address(projectile.Object()));
        EXPECT_EQ(calls[1].args[0], Address(target.Reference()));
        EXPECT_EQ(calls[2].args[1], 1u); // ExclusionTest asked with true
        EXPECT_EQ(calls[4].args[0], Address(target.SceneNode()));
        EXPECT_NE(calls[4].args[1], calls[4].args[2]); // the holder's address, not the text
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(calls[4].args[2])),
                  "NPC Spine2 [Spn2]");
        EXPECT_EQ(calls[6].args[0], Address(projectile.Object()));
        EXPECT_EQ(calls[6].args[1], kValue);
    }
}

// Speed and distance in single precision, to the last bit, in the module as built.
TEST_F(ModuleFlight, SpeedAndDistanceAreSinglePrecision) {
    const sim::PlacedScene placed = StartWithScene(sim::LastBitScene(), ProjectileClass::Arrow);

    game.UpdateProjectile(*placed.projectile, kValue);

    EXPECT_EQ(Bits(placed.projectile->Velocity()), Bits(sim::kLastBitSteeredVelocity));
}

// A bow shot and a spell cast past a standing actor: the sinks pick it, and both projectile
// classes turn toward it and hit it.
TEST_F(ModuleFlight, ShotsAndCastsPastAStandingActorHomeInAndHit) {
    constexpr std::uint32_t kSpell = 0x00012FCD;
    sim::ActorDesc standing;
    standing.name = "standing";
    standing.position = {300.0f, 1500.0f, 0.0f};
    const sim::Actor& actor = game.AddActor(standing);
    game.AddSpell({.formId = kSpell});
    StartPlugin();

    sim::Projectile& arrow = game.ShootArrow({0.0f, 1.0f, 0.0f}, 3000.0f);
    sim::Projectile& missile =
        game.CastSpellMissile(game.Player(), kSpell, {0.0f, 1.0f, 0.0f}, 2000.0f);
    game.Run(5.0);

    for (const sim::Projectile* projectile : {&arrow, &missile}) {
        SCOPED_TRACE(TableName(projectile->Class()));
        EXPECT_EQ(projectile->State(), sim::ProjectileState::Hit);
        EXPECT_EQ(projectile->HitActor(), &actor);
        EXPECT_TRUE(projectile->Track().front().steered);
    }
}

// A later shot that names another target re-aims an arrow already in flight.
TEST_F(ModuleFlight, ANewTargetReaimsAnArrowInFlight) {
    sim::ActorDesc left;
    left.name = "left";
    left.position = {-400.0f, 2000.0f, 0.0f};
    sim::ActorDesc right = left;
    right.name = "right";
    right.position = {400.0f, 2000.0f, 0.0f};
    right.inActorList = false; // only the companion names it
    game.AddActor(left);
    const sim::Actor& second = game.AddActor(right);
    sim::PluginRig& rig = StartRig();
    rig.LoadCompanion();
    rig.Start();

    sim::Projectile& arrow = game.ShootArrow({0.0f, 1.0f, 0.0f}, 3000.0f);
    game.Run(0.25);
    ASSERT_EQ(arrow.State(), sim::ProjectileState::Flying);
    EXPECT_LT(arrow.Position().x, -100.0f); // on its way to the scan's pick

    rig.AimAt(second.Reference());
    game.Run(3.0);

    EXPECT_EQ(arrow.State(), sim::ProjectileState::Hit);
    EXPECT_EQ(arrow.HitActor(), &second);
}

// The toggle in the module, and its flag as the module's projectile hook sees it: switched off,
// an update goes straight to the game's update without even asking for the scene node.
TEST_F(ModuleFlight, ALongPressSwitchesTheHookOffAndOn) {
    StartPlugin();
    sim::Projectile& projectile = game.SpawnProjectile({});
    game.SetPhysics(false);
    auto callsOfOneUpdate = [&] {
        game.ClearCalls();
        game.UpdateProjectile(projectile, kValue);
        std::vector<GameFn> fns;
        for (const sim::GameCall& call : game.Calls()) {
            fns.push_back(call.fn);
        }
        return fns;
    };
    const std::vector<GameFn> homingOn{GameFn::GetSceneNode, GameFn::GameProjectileUpdate};
    const std::vector<GameFn> homingOff{GameFn::GameProjectileUpdate};
    EXPECT_EQ(callsOfOneUpdate(), homingOn);

    game.ClearCalls();
    EXPECT_EQ(game.SendControl(1.0f, 3.0f), 0u); // no press-begin yet: consumed
    EXPECT_TRUE(game.Calls().empty());
    EXPECT_EQ(game.SendControl(1.0f, 0.0f), sim::Game::kToggleHandlerResult);
    ASSERT_EQ(game.Calls().size(), 1u);
    EXPECT_EQ(game.Calls()[0].fn, GameFn::GameToggleHandler);
    EXPECT_EQ(game.Calls()[0].args[0], Address(game.ToggleHandlerObject()));
    EXPECT_EQ(game.Calls()[0].args[1], Address(game.LastControlEvent()));
    // The third argument, which the game's own handler reads, arrives as the game passed it, on
    // every build: optimised or not, ELF or PE.
    EXPECT_EQ(game.Calls()[0].args[2], Address(game.ToggleControlData()));
    EXPECT_EQ(game.SendControl(1.0f, 2.0f), 0u);
    EXPECT_EQ(game.SendControl(1.0f, 2.5f), sim::Game::kNotificationResult);
    EXPECT_EQ(game.Notifications(), std::vector<std::string>{"Veerbolt has been disabled."});
    const sim::GameCall shown = game.Calls().back();
    EXPECT_EQ(shown.fn, GameFn::ShowNotification);
    EXPECT_EQ(shown.args[1], 0u);
    EXPECT_EQ(shown.args[2], 1u);
    EXPECT_EQ(callsOfOneUpdate(), homingOff);

    EXPECT_EQ(game.SendControl(1.0f, 3.0f), 0u); // not armed again yet
    EXPECT_EQ(game.SendControl(1.0f, 0.0f), sim::Game::kToggleHandlerResult);
    EXPECT_EQ(game.SendControl(0.0f, 2.5f), sim::Game::kNotificationResult);
    EXPECT_EQ(game.Notifications(), (std::vector<std::string>{"Veerbolt has been disabled.",
                                                              "Veerbolt has been enabled."}));
    EXPECT_EQ(callsOfOneUpdate(), homingOn);
}

} // namespace
