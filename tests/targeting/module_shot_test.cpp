// The whole road of a shot through the real plug-in module: the host loads it and sends the
// input-loaded message, the game delivers the shot to the attached sinks and flies the arrow.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/companion.h"
#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "support/plugin_test.h"

namespace {

using sim::GameFn;

class ModuleShotTest : public test::PluginTest {
protected:
    void SetUp() override {
        Game().Reset();
        sim::PluginRig& rig = StartRig();
        ASSERT_TRUE(rig.Query().accepted);
        ASSERT_TRUE(rig.Load());
    }

    static sim::Game& Game() { return sim::Game::Instance(); }
};

TEST_F(ModuleShotTest, InputLoadedMessagesAttachTheSpellCastSinkFirst) {
    Rig().DeliverInputLoaded();
    Rig().DeliverInputLoaded();

    const auto holder = reinterpret_cast<std::uint64_t>(Game().EventSourceHolder());
    const auto attached = Game().CallsOf(GameFn::AttachSink);
    ASSERT_EQ(attached.size(), 4u);
    EXPECT_EQ(attached[0].args[0], holder + 0xE18);
    EXPECT_EQ(attached[1].args[0], holder + 0xE70);
    EXPECT_EQ(attached[2].args[0], holder + 0xE18);
    EXPECT_EQ(attached[3].args[0], holder + 0xE70);
    // One object per sink, handed over again by the second message.
    EXPECT_NE(attached[0].args[1], attached[1].args[1]);
    EXPECT_EQ(attached[2].args[1], attached[0].args[1]);
    EXPECT_EQ(attached[3].args[1], attached[1].args[1]);
    EXPECT_EQ(Game().CallsOf(GameFn::GetEventSources).size(), 4u);
}

// The game reaches both sinks through raw slot 1; each runs the scan over the actor list.
TEST_F(ModuleShotTest, EventsReachTheSinksThroughSlotOne) {
    const sim::Actor& first = Game().AddActor({.position = {0.0f, 300.0f, 0.0f}});
    const sim::Actor& second = Game().AddActor({.position = {0.0f, 600.0f, 0.0f}});
    Game().SetActorListHandles({first.Handle(), Game().Player().Handle(), second.Handle()});
    Game().AddSpell({.formId = 0x00012FCD});
    Rig().DeliverInputLoaded();

    Game().ClearCalls();
    Game().DispatchBowShotEvent(nullptr);
    EXPECT_EQ(Game().CallsOf(GameFn::LookupRefByHandle).size(), 2u);

    Game().ClearCalls();
    Game().CastSpell(Game().Player().Reference(), 0x00012FCD);
    EXPECT_EQ(Game().CallsOf(GameFn::LookupFormById).size(), 1u);
    EXPECT_EQ(Game().CallsOf(GameFn::LookupRefByHandle).size(), 2u);
}

// Actors around the player, none in the arrow's straight path nor on the line to another: the arrow
// hits one only when steered, and only the one it was steered at.
class ModuleEndToEndTest : public ModuleShotTest {
protected:
    void SetUp() override {
        ModuleShotTest::SetUp();
        Game().AddActor({.name = "near but excluded",
                         .position = {200.0f, 800.0f, 0.0f},
                         .exclusionFlag = true});
        Game().AddActor(
            {.name = "not an actor", .position = {-150.0f, 500.0f, 0.0f}, .typeCode = 0x3D});
        eligible_ = &Game().AddActor({.name = "eligible", .position = {600.0f, 1500.0f, 0.0f}});
        farther_ = &Game().AddActor({.name = "farther", .position = {-1500.0f, 2500.0f, 0.0f}});
    }

    // Shoots straight ahead, lets the arrow fly until it is done and names what it hit.
    static std::string ShootAndFly() {
        sim::Projectile& arrow = Game().ShootArrow({0.0f, 1.0f, 0.05f}, 3000.0f);
        Game().Run(5.0);
        const sim::Actor* hit = arrow.HitActor();
        return hit != nullptr ? hit->Name() : "nothing";
    }

    sim::Actor* eligible_ = nullptr;
    sim::Actor* farther_ = nullptr;
};

TEST_F(ModuleEndToEndTest, ArrowHomesOntoTheNearestEligibleActor) {
    Rig().DeliverInputLoaded();
    EXPECT_EQ(ShootAndFly(), eligible_->Name());
}

TEST_F(ModuleEndToEndTest, ArrowHomesOntoTheCompanionsTarget) {
    const sim::Companion& companion = Rig().LoadCompanion();
    Rig().SetCompanionTarget(farther_->Reference());

    testing::internal::CaptureStdout();
    Rig().DeliverInputLoaded();
    const std::string logged = testing::internal::GetCapturedStdout();
    char line[128];
    std::snprintf(line, sizeof line,
                  "Fixsight is detected, base address %016" PRIXPTR ", lockon target %016" PRIXPTR
                  "\n",
                  companion.Base(), companion.Base() + sim::Companion::kTargetOffset);
    EXPECT_EQ(logged, line);

    EXPECT_EQ(ShootAndFly(), farther_->Name());
}

} // namespace
