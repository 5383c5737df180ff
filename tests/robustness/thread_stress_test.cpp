// The sinks, the toggle and the projectile hook of the plug-in module on three threads at once, as
// the game may run them: over a million events, then a check that every target an update steered
// at was one a sink could have stored. Built with ThreadSanitizer (the linux-tsan preset) this is
// also the proof that they share their state without a data race.
//
// Each thread touches only its own objects of the simulated game: the shot thread the companion's
// target and the event records, the toggle thread the control event, the update thread the
// projectiles. The target an update steered at is read off the game's side: every candidate lies
// in its own direction, so the velocity the hook wrote names it.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "support/bits.h"
#include "support/plugin_test.h"

namespace {

constexpr std::uint32_t kHomingSpell = 0x00012FCD;
constexpr int kShots = 200'000;
constexpr int kControlEvents = 400'000;
constexpr int kUpdates = 400'000;
constexpr int kOffered = 8; // actors the companion names, in turn with no target at all
constexpr int kDecoys = 4;  // actors that would steer as well, never offered

using VectorBits = std::array<std::uint32_t, 3>;

class ThreadStressTest : public test::PluginTest {
protected:
    void SetUp() override {
        game_.Reset();
        // Around the projectiles, each in its own direction; the scan's pick among them.
        for (int i = 0; i < kOffered + kDecoys + 1; ++i) {
            const double angle = 0.3 + 0.2 * i;
            sim::ActorDesc desc;
            desc.position = {static_cast<float>(2000.0 * std::cos(angle)),
                             static_cast<float>(2000.0 * std::sin(angle)), 0.0f};
            desc.inActorList = i == kOffered + kDecoys;
            actors_.push_back(&game_.AddActor(desc));
        }
        game_.AddSpell({.formId = kHomingSpell});
        for (auto projectileClass : {sim::ProjectileClass::Arrow, sim::ProjectileClass::Missile}) {
            projectiles_.push_back(&game_.SpawnProjectile(
                {.projectileClass = projectileClass, .velocity = kVelocity}));
        }
        sim::PluginRig& rig = StartRig();
        rig.LoadCompanion();
        rig.Start(); // a failure here skips the test body
        game_.SetRecording(false);
        game_.SetPhysics(false);
    }
    void TearDown() override {
        StopHost();
        game_.Reset();
    }

    // The velocity one update writes when the target is each actor in turn.
    std::map<VectorBits, int> SteeringFingerprints() {
        std::map<VectorBits, int> fingerprints;
        for (int i = 0; i < static_cast<int>(actors_.size()); ++i) {
            Rig().AimAt(actors_[i]->Reference());
            fingerprints[SteeredVelocity(*projectiles_.front())] = i;
        }
        return fingerprints;
    }
    VectorBits SteeredVelocity(sim::Projectile& projectile) {
        projectile.SetVelocity(kVelocity);
        game_.UpdateProjectile(projectile, 0);
        return test::Bits(projectile.Velocity());
    }

    static constexpr sim::Vec3 kVelocity{0.0f, 3000.0f, 0.0f};
    sim::Game& game_ = sim::Game::Instance();
    std::vector<sim::Actor*> actors_; // offered, then decoys, then the scan's pick
    std::vector<sim::Projectile*> projectiles_;
};

TEST_F(ThreadStressTest, UpdatesSteerOnlyAtTargetsTheSinksStored) {
    const std::map<VectorBits, int> fingerprints = SteeringFingerprints();
    ASSERT_EQ(fingerprints.size(), actors_.size()) << "two candidates share a direction";
    const VectorBits unsteered = test::Bits(kVelocity);
    Rig().AimAt(actors_.front()->Reference()); // something to steer at from the start

    // All three start together, and each goes on past its own share until every one has done
    // its share: they overlap from the first event to the last.
    std::atomic<int> ready{0};
    std::atomic<int> done{0};
    const auto run = [&](int share, auto&& event) {
        ready.fetch_add(1);
        while (ready.load() < 3) {
            std::this_thread::yield();
        }
        for (int i = 0; i < share || done.load(std::memory_order_relaxed) < 3; ++i) {
            event(i);
            if (i + 1 == share) {
                done.fetch_add(1);
            }
        }
    };
    void* player = game_.Player().Reference();
    std::thread shots(run, kShots, [&](int i) {
        // The offered actors in turn, then none: the scan's pick.
        const int offer = i % (kOffered + 1);
        Rig().SetCompanionTarget(offer < kOffered ? actors_[offer]->Reference() : nullptr);
        if (i % 4 == 3) {
            game_.CastSpell(player, kHomingSpell);
        } else {
            game_.DispatchBowShotEvent(nullptr);
        }
    });
    std::thread toggles(run, kControlEvents, [&](int i) {
        constexpr float kHoldTimes[] = {0.0f, 1.0f, 2.0f, 2.5f}; // a press, held, then long
        game_.SendControl(1.0f, kHoldTimes[i % 4]);
    });
    std::vector<long> seen(actors_.size(), 0);
    long unsteeredUpdates = 0;
    long unknown = 0;
    std::thread updates(run, kUpdates, [&](int i) {
        const VectorBits velocity = SteeredVelocity(*projectiles_[i % projectiles_.size()]);
        if (velocity == unsteered) {
            ++unsteeredUpdates;
        } else if (auto found = fingerprints.find(velocity); found != fingerprints.end()) {
            ++seen[found->second];
        } else {
            ++unknown;
        }
    });
    shots.join();
    toggles.join();
    updates.join();

    EXPECT_EQ(unknown, 0) << "updates steered somewhere no candidate lies";
    for (int decoy = kOffered; decoy < kOffered + kDecoys; ++decoy) {
        EXPECT_EQ(seen[decoy], 0) << "steered at decoy " << decoy << ", which no sink stored";
    }
    long steered = 0;
    int distinct = 0;
    for (long count : seen) {
        steered += count;
        distinct += count > 0 ? 1 : 0;
    }
    EXPECT_GT(steered, 0);
    std::printf("%ld updates steered at %d distinct targets, %ld not steered\n", steered, distinct,
                unsteeredUpdates);
}

} // namespace
