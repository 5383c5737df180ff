// The hooks installed into the simulated game's tables and reached only as the game reaches them:
// raw calls of slot 134 and slot 4. The simulation declares its own offsets, so a layout that
// differs between it and the plug-in fails here. CurrentTarget is set directly: choosing it is
// the shot sinks' work.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "flight_state.h"
#include "game/game_addresses.h"
#include "homing/shared_state.h"
#include "homing/steering_hook.h"
#include "homing/toggle_hook.h"
#include "sim/game.h"

namespace {

using sim::GameFn;
using sim::ProjectileClass;

// Both halves of this value are set, so comparing it at the far end checks that the hook passes
// all 64 bits on to the game's update unchanged.
constexpr std::uint64_t kValue = 0x8000000F00000123ull;

using homing_test::Address;
using homing_test::Bits;
using homing_test::Flight;

// The fixture shares the one simulated game singleton across tests, so it is reset both before and
// after each test.
class SimulatedFlight : public testing::Test {
protected:
    void SetUp() override { Fresh(); }
    void TearDown() override {
        // Flags go first, so that no hook reading them can see a target pointer into a game that
        // is already being reset.
        ResetSharedState();
        game.Reset();
    }

    // A fresh game with the hooks installed as SKSEPlugin_Load installs them.
    void Fresh() {
        // The game is reset before the hooks are installed, because the next test shows that a
        // reset leaves the three table slots unhooked.
        game.Reset();
        ResetSharedState();
        veerbolt::InstallProjectileHooks();
        veerbolt::InstallToggleHook();
    }
    // Clears the three atomics the hooks read, so a target, a disabled flag or an armed toggle
    // left by one case cannot leak into the next.
    static void ResetSharedState() {
        veerbolt::HomingDisabled.store(false);
        veerbolt::CurrentTarget.store(nullptr);
        veerbolt::ToggleArmed.store(false);
    }

    // The worked example: its aim node stands 100 above its position, at (10, 0, 0).
    static sim::ActorSpec TargetAtTen() {
        sim::ActorSpec spec;
        spec.name = "target";
        spec.position = {10.0f, 0.0f, -100.0f};
        return spec;
    }
    // Together with TargetAtTen, this gives the worked example. The velocity (0, 3, 4) has speed
    // 5, and the aim direction (10, 0, 0) normalises to (1, 0, 0). The steered velocity is
    // therefore (5, 0, 0), with heading pi/2 and elevation 0.
    static sim::ProjectileSpec ClimbingProjectile(ProjectileClass projectileClass) {
        sim::ProjectileSpec spec;
        spec.projectileClass = projectileClass;
        spec.velocity = {0.0f, 3.0f, 4.0f};
        return spec;
    }

    // A reference to the process-wide instance, which is why both SetUp and TearDown must clean
    // it.
    sim::Game& game = sim::Game::Instance();
};

TEST_F(SimulatedFlight, InstallingRedirectsTheThreeSlotsAndNothingElse) {
    game.Reset();
    // Byte snapshots of the simulated game's data, taken before and after installing, so that any
    // stray write shows up as a changed word.
    const std::vector<std::byte> before = game.SnapshotData();
    veerbolt::InstallProjectileHooks();
    veerbolt::InstallToggleHook();
    const std::vector<std::byte> after = game.SnapshotData();

    using namespace veerbolt::game;
    // Slot 134 is hooked in both projectile tables, because arrows and missiles reach the hook
    // through different tables.
    for (std::uintptr_t table : {kProjectileVtableAOffset, kProjectileVtableBOffset}) {
        void** slot = game.TableSlot(table, 134);
        EXPECT_EQ(*slot, reinterpret_cast<void*>(&veerbolt::OnProjectileUpdate));
        EXPECT_EQ(game.Protection(slot), 0x02u);
    }
    void** toggleSlot = game.TableSlot(kToggleHandlerVtableOffset, 4);
    EXPECT_EQ(*toggleSlot, reinterpret_cast<void*>(&veerbolt::OnToggleButton));
    EXPECT_EQ(game.Protection(toggleSlot), 0x02u);

    ASSERT_EQ(before.size(), after.size());
    // Exactly three words differ: the two slot-134 entries and the slot-4 entry. So installing
    // touches nothing else.
    EXPECT_EQ(homing_test::ChangedWords(before, after), 3);
}

// A world that would steer, with one thing spoilt.
struct Scene {
    sim::ActorSpec target;
    sim::ProjectileSpec projectile;
    bool targetSet = true;
    bool nullProjectile = false;
    bool homingDisabled = false;
};

struct NoSteeringCase {
    const char* name;
    void (*spoil)(Scene&);
};

// Each entry breaks one gate the hook checks before steering. The kind case keeps one flag bit but
// adds another, so the check has to be on the whole value.
const NoSteeringCase kNoSteeringCases[] = {
    {"homing switched off", [](Scene& s) { s.homingDisabled = true; }},
    {"null projectile", [](Scene& s) { s.nullProjectile = true; }},
    {"projectile without a scene node", [](Scene& s) { s.projectile.hasSceneNode = false; }},
    {"kind with another bit set too", [](Scene& s) { s.projectile.kind = 0x100000 | 0x8; }},
    {"no target", [](Scene& s) { s.targetSet = false; }},
    {"target of another type", [](Scene& s) { s.target.typeCode = 0x3D; }},
    {"target without a scene node", [](Scene& s) { s.target.hasSceneNode = false; }},
    {"excluded target", [](Scene& s) { s.target.exclusionTest = true; }},
    {"null first link", [](Scene& s) { s.target.nullFirstLink = true; }},
    {"null second link", [](Scene& s) { s.target.nullSecondLink = true; }},
    {"no aim entry", [](Scene& s) { s.target.hasAimEntry = false; }},
    {"null name pointer", [](Scene& s) { s.target.nullNamePointer = true; }},
    {"empty name", [](Scene& s) { s.target.aimNodeName = ""; }},
    {"no node of that name", [](Scene& s) { s.target.hasAimNode = false; }},
    {"projectile on the aim point",
     [](Scene& s) {
         // The projectile sits exactly on the aim point, so the direction to steer along has zero
         // length.
         s.projectile.position = {10.0f, 0.0f, 0.0f};
     }},
};

TEST_F(SimulatedFlight, EveryFailedGateHandsOverThroughEitherTableWithNothingWritten) {
    for (const NoSteeringCase& c : kNoSteeringCases) {
        for (ProjectileClass projectileClass : {ProjectileClass::Arrow, ProjectileClass::Missile}) {
            SCOPED_TRACE(
                testing::Message()
                << c.name
                << (projectileClass == ProjectileClass::Arrow ? ", table A" : ", table B"));
            // Hooks are re-installed and flags cleared for every pair of case and table, because
            // the spoil may have left state behind.
            Fresh();
            Scene scene{TargetAtTen(), ClimbingProjectile(projectileClass)};
            c.spoil(scene);
            sim::Actor& target = game.AddActor(scene.target);
            sim::Projectile& projectile = game.SpawnProjectile(scene.projectile);
            // With physics off, the equality check after the call sees only what the hook itself
            // may have written.
            game.SetPhysics(false);
            veerbolt::CurrentTarget.store(scene.targetSet ? target.Reference() : nullptr);
            veerbolt::HomingDisabled.store(scene.homingDisabled);
            // In the null-projectile case, the hook must still hand the null pointer on, as
            // checked against args[0] below.
            void* object = scene.nullProjectile ? nullptr : projectile.Object();
            const Flight before = Flight::Of(projectile);
            game.ClearCalls();

            // The slot is called raw, as the game calls it, rather than through the hook's own
            // name.
            const std::uint64_t result = game.CallProjectileSlot(projectileClass, object, kValue);

            EXPECT_TRUE(Flight::Of(projectile) == before);
            const auto updates = game.CallsOf(GameFn::ProjectileUpdate);
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates[0].args[0], Address(object));
            EXPECT_EQ(updates[0].args[1], kValue);
            // The update is the last recorded call, so the hook does nothing after handing over.
            EXPECT_EQ(game.Calls().back().fn, GameFn::ProjectileUpdate);
            EXPECT_TRUE(game.CallsOf(GameFn::ReplacedSlot).empty());
            // The game's result for kValue must come back unchanged, even when steering is
            // skipped.
            EXPECT_EQ(result, sim::Game::UpdateResultFor(kValue));
        }
    }
}

TEST_F(SimulatedFlight, WorkedExampleThroughBothTablesInTheGatesOrder) {
    for (ProjectileClass projectileClass : {ProjectileClass::Arrow, ProjectileClass::Missile}) {
        SCOPED_TRACE(projectileClass == ProjectileClass::Arrow ? "table A" : "table B");
        Fresh();
        sim::Actor& target = game.AddActor(TargetAtTen());
        sim::Projectile& projectile = game.SpawnProjectile(ClimbingProjectile(projectileClass));
        game.SetPhysics(false);
        veerbolt::CurrentTarget.store(target.Reference());
        game.ClearCalls();

        // This goes through the game's own update path, so the hook is reached only via the hooked
        // table slot.
        const std::uint64_t result = game.UpdateProjectile(projectile, kValue);

        const Flight expected{{Bits(5.0f), Bits(0.0f), Bits(0.0f)},
                              Bits(0.0f),
                              Bits(1.5707964f),
                              {Bits(0.0f), Bits(1.0f), Bits(-0.0f), Bits(-1.0f), Bits(0.0f),
                               Bits(-0.0f), Bits(0.0f), Bits(0.0f), Bits(1.0f)}};
        EXPECT_TRUE(Flight::Of(projectile) == expected);
        EXPECT_EQ(result, sim::Game::UpdateResultFor(kValue));

        const std::vector<sim::GameCall>& calls = game.Calls();
        // This is the order in which the gates are checked: the projectile's node, the target's
        // node, the exclusion test, the target's node again before the name search, and the
        // projectile's node again before writing. The game's update always comes last.
        const std::vector<GameFn> order{GameFn::GetSceneNode,    GameFn::GetSceneNode,
                                        GameFn::ExclusionTest,   GameFn::GetSceneNode,
                                        GameFn::FindNodeByName,  GameFn::GetSceneNode,
                                        GameFn::ProjectileUpdate};
        ASSERT_EQ(calls.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(calls[i].fn, order[i]) << i << ": " << sim::GameFnName(calls[i].fn);
        }
        // The first scene-node lookup is made on the projectile, before the target is touched at
        // all.
        EXPECT_EQ(calls[0].args[0], Address(projectile.Object()));
        EXPECT_EQ(calls[1].args[0], Address(target.Reference()));
        EXPECT_EQ(calls[2].args[1], 1u); // ExclusionTest asked with true
        EXPECT_EQ(calls[4].args[0], Address(target.SceneNode()));
        EXPECT_NE(calls[4].args[1], calls[4].args[2]); // the holder's address, not the text
        // args[2] carries the text, and the name searched for is the aim entry's name.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(calls[4].args[2])),
                  "NPC Spine2 [Spn2]");
        // The handover gets the same projectile and value that the slot was called with.
        EXPECT_EQ(calls[6].args[0], Address(projectile.Object()));
        EXPECT_EQ(calls[6].args[1], kValue);
    }
}

// A shot that would pass a standing actor by turns and hits it once that actor is the target.
TEST_F(SimulatedFlight, ShotsPastAStandingActorHomeInOnTheTarget) {
    // The third case is the control. The same arrow without a target expires, which shows the shot
    // would otherwise miss.
    const struct {
        const char* name;
        ProjectileClass projectileClass;
        bool targetSet;
        sim::ProjectileState state;
    } cases[] = {
        {"arrow at the target", ProjectileClass::Arrow, true, sim::ProjectileState::Hit},
        {"missile at the target", ProjectileClass::Missile, true, sim::ProjectileState::Hit},
        {"arrow without a target", ProjectileClass::Arrow, false, sim::ProjectileState::Expired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        sim::ActorSpec standing;
        standing.name = "standing";
        // The actor stands 300 units to the side of the shot's straight line along +y, so only
        // steering can bring the shot onto it.
        standing.position = {300.0f, 1500.0f, 0.0f};
        sim::Actor& actor = game.AddActor(standing);
        veerbolt::CurrentTarget.store(c.targetSet ? actor.Reference() : nullptr);

        sim::ProjectileSpec shot;
        shot.projectileClass = c.projectileClass;
        shot.position = {0.0f, 0.0f, sim::Game::kLaunchHeight};
        shot.velocity = {0.0f, 3000.0f, 0.0f};
        sim::Projectile& projectile = game.SpawnProjectile(shot);
        game.Run(12.0);

        EXPECT_EQ(projectile.State(), c.state);
        if (c.targetSet) {
            EXPECT_EQ(projectile.HitActor(), &actor);
            // The first recorded step is already steered, so the turn starts on the first update.
            EXPECT_TRUE(projectile.Track().front().steered);
        }
    }
}

TEST_F(SimulatedFlight, ANewTargetReaimsAnArrowInFlight) {
    sim::ActorSpec left;
    left.name = "left";
    // The two actors stand 800 apart, symmetric about the arrow's line, so the arrow's
    // x-coordinate shows which one it is following.
    left.position = {-400.0f, 2000.0f, 0.0f};
    sim::ActorSpec right = left;
    right.name = "right";
    right.position = {400.0f, 2000.0f, 0.0f};
    sim::Actor& first = game.AddActor(left);
    sim::Actor& second = game.AddActor(right);
    veerbolt::CurrentTarget.store(first.Reference());

    sim::Projectile& arrow = game.ShootArrow({0.0f, 1.0f, 0.0f}, 3000.0f);
    game.Run(0.25);
    ASSERT_EQ(arrow.State(), sim::ProjectileState::Flying);
    // After a quarter second, x has moved beyond -100 toward the first target. This shows the
    // arrow was steering before the target changed.
    EXPECT_LT(arrow.Position().x, -100.0f);

    // The target is replaced mid-flight. The hook reads CurrentTarget on each update, so the same
    // arrow turns toward the second actor.
    veerbolt::CurrentTarget.store(second.Reference());
    game.Run(3.0);

    EXPECT_EQ(arrow.State(), sim::ProjectileState::Hit);
    EXPECT_EQ(arrow.HitActor(), &second);
}

// The toggle through slot 4, and its flag as the projectile hook sees it.
TEST_F(SimulatedFlight, ALongPressSwitchesTheSteeringOffAndOn) {
    sim::Actor& target = game.AddActor(TargetAtTen());
    sim::Projectile& projectile = game.SpawnProjectile(ClimbingProjectile(ProjectileClass::Arrow));
    game.SetPhysics(false);
    veerbolt::CurrentTarget.store(target.Reference());

    game.ClearCalls();
    // An event that arrives before any press has begun is swallowed: the return value is 0 and no
    // game function runs.
    EXPECT_EQ(game.SendControl(1.0f, 3.0f), 0u); // no press-begin yet: consumed
    EXPECT_TRUE(game.Calls().empty());

    // An event with 0 as its second argument is passed to the game's toggle handler with the
    // handler object and the event, and that handler's result is returned.
    EXPECT_EQ(game.SendControl(1.0f, 0.0f), sim::Game::kToggleHandlerResult);
    ASSERT_EQ(game.Calls().size(), 1u);
    EXPECT_EQ(game.Calls()[0].fn, GameFn::ToggleHandler);
    EXPECT_EQ(game.Calls()[0].args[0], Address(game.ToggleHandlerObject()));
    EXPECT_EQ(game.Calls()[0].args[1], Address(game.LastControlEvent()));

    game.ClearCalls();
    // The next event switches steering off and shows a notification instead of reaching the
    // handler.
    EXPECT_EQ(game.SendControl(1.0f, 2.5f), sim::Game::kNotificationResult);
    ASSERT_EQ(game.Calls().size(), 1u);
    EXPECT_EQ(game.Calls()[0].fn, GameFn::ShowNotification);
    EXPECT_EQ(game.Calls()[0].args[1], 0u);
    EXPECT_EQ(game.Calls()[0].args[2], 1u);
    EXPECT_EQ(game.Notifications(), std::vector<std::string>{"Veerbolt has been disabled."});

    // Switched off: the hook goes straight to the game's update.
    const Flight before = Flight::Of(projectile);
    game.ClearCalls();
    // While disabled, the hook's only call is the game's update, and the flight stays bit-for-bit
    // as it was.
    game.UpdateProjectile(projectile, kValue);
    EXPECT_TRUE(Flight::Of(projectile) == before);
    ASSERT_EQ(game.Calls().size(), 1u);
    EXPECT_EQ(game.Calls()[0].fn, GameFn::ProjectileUpdate);

    game.SendControl(1.0f, 0.0f);
    // A new press, followed by this event with 0 as its first argument, switches steering back on
    // and shows the second notification.
    EXPECT_EQ(game.SendControl(0.0f, 2.5f), sim::Game::kNotificationResult);
    EXPECT_EQ(game.Notifications(), (std::vector<std::string>{"Veerbolt has been disabled.",
                                                              "Veerbolt has been enabled."}));
    game.UpdateProjectile(projectile, kValue);
    // Once steering is back on, the worked example's velocity of (5, 0, 0) is written again.
    EXPECT_EQ(Bits(projectile.Velocity().x), Bits(5.0f));
}

} // namespace
