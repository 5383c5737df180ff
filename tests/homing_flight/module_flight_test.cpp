// The plug-in module as the game loads it: the host double loads it, and the simulated game
// reaches its hooks only through raw calls of slot 134 and slot 4.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "flight_state.h"
#include "sim/game.h"
#include "sim/game_layout.h"
#include "sim/host.h"
#include "support/plugin_test.h"

namespace {

using homing_test::Address;
using homing_test::Flight;
using sim::GameFn;
using sim::ProjectileClass;

constexpr std::uint64_t kValue = 0x8000000F00000123ull;

class ModuleFlight : public test::PluginTest {
protected:
    void SetUp() override { game.Reset(); }
    void TearDown() override {
        StopHost();
        game.Reset(); // the tables would still lead into the unloaded module
    }
    void StartPlugin() {
        sim::Host& host = StartHost();
        ASSERT_TRUE(host.Query().accepted);
        ASSERT_TRUE(host.Load());
        host.SendMessage(6);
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
    void** slotA = game.TableSlot(kProjectileTableA, 134);
    void** slotB = game.TableSlot(kProjectileTableB, 134);
    void** toggleSlot = game.TableSlot(kToggleHandlerTable, 4);
    EXPECT_EQ(*slotA, *slotB);
    EXPECT_NE(*slotA, game.OriginalSlotValue(kProjectileTableA, 134));
    EXPECT_NE(*toggleSlot, game.OriginalSlotValue(kToggleHandlerTable, 4));
    EXPECT_NE(*toggleSlot, *slotA);
    for (void** slot : {slotA, slotB, toggleSlot}) {
        EXPECT_EQ(game.Protection(slot), 0x02u);
    }
    ASSERT_EQ(before.size(), after.size());
    EXPECT_EQ(homing_test::ChangedWords(before, after), 3);
}

// With no shot yet there is no target: every update of either class, a null object included,
// reaches the one game update unchanged, never the slot's old value.
TEST_F(ModuleFlight, WithoutATargetEveryUpdateHandsOverUnchanged) {
    StartPlugin();
    for (ProjectileClass projectileClass : {ProjectileClass::Arrow, ProjectileClass::Missile}) {
        sim::ProjectileSpec spec;
        spec.projectileClass = projectileClass;
        spec.velocity = {0.0f, 3.0f, 4.0f};
        sim::Projectile& projectile = game.SpawnProjectile(spec);
        game.SetPhysics(false);
        for (void* object : {projectile.Object(), static_cast<void*>(nullptr)}) {
            SCOPED_TRACE(testing::Message()
                         << (projectileClass == ProjectileClass::Arrow ? "table A" : "table B")
                         << (object == nullptr ? ", null object" : ""));
            const Flight before = Flight::Of(projectile);
            game.ClearCalls();

            const std::uint64_t result = game.CallProjectileSlot(projectileClass, object, kValue);

            EXPECT_TRUE(Flight::Of(projectile) == before);
            const std::vector<sim::GameCall>& calls = game.Calls();
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back().fn, GameFn::ProjectileUpdate);
            EXPECT_EQ(calls.back().args[0], Address(object));
            EXPECT_EQ(calls.back().args[1], kValue);
            EXPECT_EQ(game.CallsOf(GameFn::ProjectileUpdate).size(), 1u);
            EXPECT_TRUE(game.CallsOf(GameFn::ReplacedSlot).empty());
            EXPECT_EQ(result, sim::Game::UpdateResultFor(kValue));
        }
    }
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
    const std::vector<GameFn> homingOn{GameFn::GetSceneNode, GameFn::ProjectileUpdate};
    const std::vector<GameFn> homingOff{GameFn::ProjectileUpdate};
    EXPECT_EQ(callsOfOneUpdate(), homingOn);

    game.ClearCalls();
    EXPECT_EQ(game.SendControl(1.0f, 0.0f), sim::Game::kToggleHandlerResult);
    ASSERT_EQ(game.Calls().size(), 1u);
    EXPECT_EQ(game.Calls()[0].fn, GameFn::ToggleHandler);
    EXPECT_EQ(game.Calls()[0].args[0], Address(game.ToggleHandlerObject()));
    EXPECT_EQ(game.Calls()[0].args[1], Address(game.LastControlEvent()));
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
