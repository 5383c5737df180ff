// Nothing on the hook, toggle, scan and sink paths allocates: the plug-in module, loaded by the
// host double, runs them inside a window in which every allocation of the process is counted. The
// simulated game records nothing meanwhile, so that it allocates nothing of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "counting_allocator.h"
#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "support/plugin_test.h"

namespace {

using robustness_test::AllocationsDuring;
using robustness_test::CountsMalloc;

constexpr std::uint32_t kHomingSpell = 0x00012FCD;
constexpr int kRepeats = 50;

class AllocationTest : public test::PluginTest {
protected:
    void SetUp() override {
        game_.Reset();
        sim::ActorDesc named;
        named.name = "named by the companion";
        named.position = {-300.0f, 2000.0f, 0.0f};
        named.inActorList = false;
        named_ = &game_.AddActor(named);
        // One candidate failing each check of the scan, and one passing them all.
        game_.AddActor({.name = "other type", .position = {0.0f, 100.0f, 0.0f}, .typeCode = 0x3D});
        game_.AddActor(
            {.name = "excluded", .position = {0.0f, 110.0f, 0.0f}, .exclusionTest = true});
        game_.AddActor(
            {.name = "scan excluded", .position = {0.0f, 120.0f, 0.0f}, .scanExclusionTest = true});
        game_.AddActor(
            {.name = "flagged", .position = {0.0f, 130.0f, 0.0f}, .exclusionFlag = true});
        game_.AddActor(
            {.name = "ineligible", .position = {0.0f, 140.0f, 0.0f}, .eligibilityTest1 = false});
        game_.AddActor({.name = "ineligible too",
                        .position = {0.0f, 150.0f, 0.0f},
                        .eligibilityTest2 = false});
        pick_ = &game_.AddActor({.name = "pick", .position = {400.0f, 1500.0f, 0.0f}});
        game_.AddSpell({.formId = kHomingSpell});
        game_.AddSpell({.formId = 0x100, .nullFirstLink = true});
        game_.AddSpell({.formId = 0x101, .nullSecondLink = true});
        game_.AddSpell({.formId = 0x102, .requiredByte = 2});
        game_.AddSpell({.formId = 0x103, .requiredField = 0});
        game_.AddSpell({.formId = 0x104, .isSpell = false});
        projectile_ = &game_.SpawnProjectile(
            {.position = {0.0f, 0.0f, 100.0f}, .velocity = {0.0f, 3000.0f, 0.0f}});

        sim::PluginRig& rig = StartRig();
        rig.LoadCompanion();
        rig.Start(); // a failure here skips the test body
        game_.SetRecording(false);
        game_.SetPhysics(false);
        game_.DispatchBowShotEvent(nullptr); // the dispatch's own list of results, once
        game_.DispatchSpellCastEvent(nullptr);
    }
    void TearDown() override {
        StopHost();
        game_.Reset();
    }

    void Update(void* object) {
        game_.CallProjectileSlot(sim::ProjectileClass::Arrow, object, 0x8000000F00000123ull);
    }
    // Whom the next update of the projectile steers at, as the game sees it: the reference its
    // second GetSceneNode call asks about (null when it asks none).
    std::uint64_t SteeredAt() {
        game_.SetRecording(true);
        game_.ClearCalls();
        Update(projectile_->Object());
        game_.SetRecording(false);
        const auto sceneNodeCalls = game_.CallsOf(sim::GameFn::GetSceneNode);
        return sceneNodeCalls.size() > 1 ? sceneNodeCalls[1].args[0] : 0;
    }

    sim::Game& game_ = sim::Game::Instance();
    sim::Actor* named_ = nullptr;
    sim::Actor* pick_ = nullptr;
    sim::Projectile* projectile_ = nullptr;
};

TEST_F(AllocationTest, CountsWhatALoadedModuleAllocates) {
    void* probe = dlopen(ALLOCATION_PROBE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(probe, nullptr) << dlerror();
    auto allocate = reinterpret_cast<void (*)()>(dlsym(probe, "ProbeAllocations"));
    ASSERT_NE(allocate, nullptr);
    EXPECT_EQ(AllocationsDuring(allocate), CountsMalloc() ? 2 : 1);
    dlclose(probe);

    if (CountsMalloc()) {
        // The plug-in's own start-up does allocate: the query opens the log through stdio.
        StopHost();
        sim::Host& host = StartHost();
        EXPECT_GT(AllocationsDuring([&] { host.Query(); }), 0);
    }
}

TEST_F(AllocationTest, ProjectileUpdatesAllocateNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        void* object;
        std::function<void()> check = [] {};
    };
    const sim::Vec3 aimPoint = named_->AimPoint();
    sim::Projectile& onAimPoint = game_.SpawnProjectile({.position = aimPoint});
    sim::Projectile& withoutNode = game_.SpawnProjectile({.hasSceneNode = false});
    const sim::Vec3 velocity = projectile_->Velocity();
    const auto steeredAtNamed = [&] {
        // At the speed it had, straight at the aim point of the companion's target.
        const sim::Vec3 v = projectile_->Velocity();
        const sim::Vec3 from = projectile_->Position();
        const sim::Vec3 to = aimPoint;
        const double speed = std::hypot(velocity.x, velocity.y, velocity.z);
        const double offset = std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
        EXPECT_NEAR(std::hypot(v.x, v.y, v.z), speed, speed * 1e-6);
        EXPECT_NEAR(v.x / speed, (to.x - from.x) / offset, 1e-6);
        EXPECT_NEAR(v.y / speed, (to.y - from.y) / offset, 1e-6);
        EXPECT_NEAR(v.z / speed, (to.z - from.z) / offset, 1e-6);
        EXPECT_EQ(SteeredAt(), reinterpret_cast<std::uintptr_t>(named_->Reference()));
    };
    const std::vector<Case> cases = {
        {"steered", [&] { Rig().SetCompanionTarget(named_->Reference()); }, projectile_->Object(),
         steeredAtNamed},
        {"null projectile", [] {}, nullptr},
        {"projectile without scene node", [] {}, withoutNode.Object()},
        {"on the aim point", [] {}, onAimPoint.Object()},
        {"no target",
         [&] {
             Rig().SetCompanionTarget(nullptr);
             game_.SetActorListHandles({});
         },
         projectile_->Object()},
        {"homing off",
         [&] {
             game_.SetRecording(true); // the rig reads the toggle's notification
             Rig().SwitchHomingOff();
             game_.SetRecording(false);
         },
         projectile_->Object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        game_.DispatchBowShotEvent(nullptr);
        EXPECT_EQ(AllocationsDuring([&] {
                      for (int i = 0; i < kRepeats; ++i) {
                          Update(c.object);
                      }
                  }),
                  0);
        c.check();
    }
}

TEST_F(AllocationTest, ControlEventsAllocateNothing) {
    const long allocations = AllocationsDuring([&] {
        for (int i = 0; i < kRepeats; ++i) {
            game_.SendControl(1.0f, 3.0f); // not armed: consumed
            game_.SendControl(1.0f, 0.0f); // press begins: to the game's handler
            game_.SendControl(1.0f, 1.0f); // held: consumed
            game_.SendControl(1.0f, 2.5f); // long press: toggled, with a notification
        }
    });
    EXPECT_EQ(allocations, 0);
    game_.SetRecording(true);
    EXPECT_EQ(game_.SendControl(1.0f, 0.0f), sim::Game::kToggleHandlerResult);
    EXPECT_EQ(game_.SendControl(1.0f, 2.5f), sim::Game::kNotificationResult);
}

TEST_F(AllocationTest, ShotsAndCastsAllocateNothing) {
    void* player = game_.Player().Reference();
    const long allocations = AllocationsDuring([&] {
        for (int i = 0; i < kRepeats; ++i) {
            Rig().SetCompanionTarget(named_->Reference());
            game_.DispatchBowShotEvent(nullptr); // the companion's target
            game_.CastSpell(player, kHomingSpell);
            Rig().SetCompanionTarget(nullptr);
            for (std::uint32_t failing : {0x100u, 0x101u, 0x102u, 0x103u, 0x104u, 0x999u}) {
                game_.CastSpell(player, failing);
            }
            game_.CastSpell(named_->Reference(), kHomingSpell); // not the player's
            game_.DispatchSpellCastEvent(nullptr);
            game_.CastSpell(player, kHomingSpell); // the scan
            game_.DispatchBowShotEvent(nullptr);   // the scan again
        }
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(SteeredAt(), reinterpret_cast<std::uintptr_t>(pick_->Reference()));
}

} // namespace
