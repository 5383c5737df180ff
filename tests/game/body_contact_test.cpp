// A projectile's segment hits the first body it passes through, whichever way it comes: a table of
// segments and bodies, each checked on its own and as one update of a missile in the simulated
// game.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "sim/body_contact.h"
#include "sim/body_index.h"
#include "sim/game.h"

namespace {

// One row gives a segment from `from` to `to` and a body. The expected entry is a fraction of the
// segment, 0 at `from` and 1 at `to`, or nullopt for no contact.
struct ContactCase {
    const char* what;
    sim::Vec3 from;
    sim::Vec3 to;
    sim::UprightCylinder body;
    std::optional<float> entry; // where along the segment it first touches the body
};

// A body of the default size standing at the origin, and others where a case needs them.
constexpr sim::UprightCylinder kStanding{{0.0f, 0.0f, 0.0f}, 40.0f, 130.0f};

// Worked entries: the first row drops from z -1152 to -1207 and meets the top at -1200 + 30 =
// -1170, after 18 of 55 units. The side row starts at x -100 and meets the radius-40 wall at x
// -40, after 60 of 200 units, so 0.3. The grazing and rim rows lie exactly on the surface and
// still count. The rows one unit outside (41 beside, 131 over, ending at -41) must miss.
const ContactCase kCases[] = {
    {"straight down through the top",
     {0.0f, 0.0f, -1152.0f},
     {0.0f, 0.0f, -1207.0f},
     {{0.0f, 0.0f, -1200.0f}, 40.0f, 30.0f},
     18.0f / 55.0f},
    {"straight up through the bottom",
     {10.0f, 0.0f, -50.0f},
     {10.0f, 0.0f, 10.0f},
     kStanding,
     50.0f / 60.0f},
    {"steep drop onto a wide flat body",
     {0.0f, 0.0f, 200.0f},
     {30.0f, 0.0f, -100.0f},
     {{0.0f, 0.0f, 0.0f}, 500.0f, 20.0f},
     0.6f},
    {"through the side", {-100.0f, 0.0f, 50.0f}, {100.0f, 0.0f, 50.0f}, kStanding, 0.3f},
    {"grazing the side", {-100.0f, 40.0f, 50.0f}, {100.0f, 40.0f, 50.0f}, kStanding, 0.5f},
    {"grazing the top rim", {-100.0f, 40.0f, 130.0f}, {100.0f, 40.0f, 130.0f}, kStanding, 0.5f},
    {"over a body thinner than the segment is long",
     {-200.0f, 0.0f, 50.0f},
     {200.0f, 0.0f, 50.0f},
     {{0.0f, 0.0f, 0.0f}, 5.0f, 130.0f},
     195.0f / 400.0f},
    {"down through a body lower than the segment is long",
     {0.0f, 0.0f, 10.0f},
     {0.0f, 0.0f, -10.0f},
     {{0.0f, 0.0f, 0.0f}, 40.0f, 2.0f},
     0.4f},
    {"starting inside", {0.0f, 0.0f, 50.0f}, {300.0f, 0.0f, 50.0f}, kStanding, 0.0f},
    {"not moving, inside", {5.0f, 5.0f, 50.0f}, {5.0f, 5.0f, 50.0f}, kStanding, 0.0f},
    {"not moving, outside", {50.0f, 0.0f, 50.0f}, {50.0f, 0.0f, 50.0f}, kStanding, std::nullopt},
    {"beside it", {-100.0f, 41.0f, 50.0f}, {100.0f, 41.0f, 50.0f}, kStanding, std::nullopt},
    {"over it", {-100.0f, 0.0f, 131.0f}, {100.0f, 0.0f, 131.0f}, kStanding, std::nullopt},
    {"short of it", {-200.0f, 0.0f, 50.0f}, {-41.0f, 0.0f, 50.0f}, kStanding, std::nullopt},
    {"straight down beside it",
     {41.0f, 0.0f, 200.0f},
     {41.0f, 0.0f, -200.0f},
     kStanding,
     std::nullopt},
};

TEST(BodyContact, ASegmentTouchesTheBodyWhereItFirstEntersIt) {
    for (const ContactCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::optional<float> entry = sim::FirstContact(c.body, c.from, c.to);
        // A contact where none is expected, or the reverse, ends the case before the fraction is
        // compared.
        ASSERT_EQ(entry.has_value(), c.entry.has_value());
        if (c.entry) {
            EXPECT_NEAR(*entry, *c.entry, 1.0e-6f);
        }
    }
}

// Infinite or NaN coordinates, and an infinite radius, must each give no contact rather than some
// entry fraction.
TEST(BodyContact, NoNumberThatIsNotFiniteTouchesAnything) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(sim::FirstContact(kStanding, {0.0f, 0.0f, 50.0f}, {inf, 0.0f, 50.0f}));
    EXPECT_FALSE(sim::FirstContact(kStanding, {nan, 0.0f, 50.0f}, {0.0f, 0.0f, 50.0f}));
    EXPECT_FALSE(sim::FirstContact({{0.0f, 0.0f, 0.0f}, inf, 130.0f}, {0.0f, 0.0f, 50.0f},
                                   {1.0f, 0.0f, 50.0f}));
}

class GameSegmentContact : public ::testing::Test {
protected:
    // Each test starts from a reset game. The table-driven test below resets again for each case,
    // since every case adds its own actor and projectile.
    void SetUp() override { game.Reset(); }
    sim::Game& game = sim::Game::Instance();
};

// The same segments as one update of a missile (no gravity), the body an actor's.
TEST_F(GameSegmentContact, OneUpdateHitsWhereTheSegmentFirstEntersTheBody) {
    for (const ContactCase& c : kCases) {
        SCOPED_TRACE(c.what);
        game.Reset();
        sim::ActorDesc desc;
        desc.name = "body";
        desc.position = c.body.base;
        desc.radius = c.body.radius;
        desc.height = c.body.height;
        const sim::Actor& body = game.AddActor(desc);
        const auto dt = static_cast<float>(game.TimeStep());
        sim::ProjectileDesc missile;
        missile.projectileClass = sim::ProjectileClass::Missile;
        missile.position = c.from;
        // The velocity is the segment divided by one time step, so the single Step moves the
        // missile exactly from `from` to `to`.
        missile.velocity = {(c.to.x - c.from.x) / dt, (c.to.y - c.from.y) / dt,
                            (c.to.z - c.from.z) / dt};
        sim::Projectile& shot = game.SpawnProjectile(missile);
        game.Step();
        // An expected miss only requires the missile to still be Flying after the update.
        if (!c.entry) {
            EXPECT_EQ(shot.State(), sim::ProjectileState::Flying);
            continue;
        }
        ASSERT_EQ(shot.State(), sim::ProjectileState::Hit);
        EXPECT_EQ(shot.HitActor(), &body);
        // The hit time is the entry fraction of one step. The stop position is the same fraction
        // along the segment, to within 0.01 units.
        EXPECT_NEAR(shot.HitTime(), *c.entry * game.TimeStep(), 1.0e-6);
        const sim::Vec3 at = shot.Position();
        EXPECT_NEAR(at.x, c.from.x + (c.to.x - c.from.x) * *c.entry, 0.01f);
        EXPECT_NEAR(at.y, c.from.y + (c.to.y - c.from.y) * *c.entry, 0.01f);
        EXPECT_NEAR(at.z, c.from.z + (c.to.z - c.from.z) * *c.entry, 0.01f);
    }
}

// Both bodies stand on the missile's line at x 0, at y 60 and y -60. The missile runs from y -200
// to y 200 in one step, so it passes through both and must stop at the one it reaches first.
TEST_F(GameSegmentContact, OfTwoBodiesOnOneSegmentTheNearerIsHit) {
    sim::ActorDesc desc;
    desc.name = "far";
    desc.position = {0.0f, 60.0f, 0.0f};
    game.AddActor(desc);
    desc.name = "near";
    desc.position = {0.0f, -60.0f, 0.0f};
    const sim::Actor& nearer = game.AddActor(desc);
    sim::ProjectileDesc missile;
    missile.projectileClass = sim::ProjectileClass::Missile;
    missile.position = {0.0f, -200.0f, 50.0f};
    missile.velocity = {0.0f, 400.0f / static_cast<float>(game.TimeStep()), 0.0f};
    sim::Projectile& shot = game.SpawnProjectile(missile);
    game.Step();
    EXPECT_EQ(shot.HitActor(), &nearer);
}

TEST_F(GameSegmentContact, NothingEverMovesPastTheLargestFloat) {
    sim::ActorDesc desc;
    desc.name = "runner";
    // 3.0e38 is close to the largest float (about 3.4e38), so adding movement of this size step
    // after step would soon pass it. The test asks that no value ever becomes infinite over 200
    // steps, for the actor and the missile alike.
    desc.position = {3.0e38f, 0.0f, 0.0f};
    desc.velocity = {3.0e38f, 0.0f, 0.0f};
    sim::Actor& runner = game.AddActor(desc);
    sim::ProjectileDesc missile;
    missile.projectileClass = sim::ProjectileClass::Missile;
    missile.position = {0.0f, 3.0e38f, 100.0f};
    missile.velocity = {0.0f, 3.0e38f, 0.0f};
    sim::Projectile& shot = game.SpawnProjectile(missile);
    for (int i = 0; i < 200; ++i) {
        game.Step();
    }
    // The missile must also end Expired. Every entry of its recorded track must be finite, not
    // only the last one.
    EXPECT_EQ(shot.State(), sim::ProjectileState::Expired);
    for (const sim::Vec3 p : {runner.Position(), shot.Position(), shot.Velocity()}) {
        EXPECT_TRUE(sim::IsFinite(p)) << p.x << " " << p.y << " " << p.z;
    }
    for (const sim::UpdateRecord& r : shot.Track()) {
        EXPECT_TRUE(sim::IsFinite(r.position) && sim::IsFinite(r.velocity));
    }
}

// The index only narrows the search: over random bodies (a few too wide for its cells, some
// walking away from where they were placed first) and random segments (a few long enough to cross
// the whole grid), every body a segment touches is among those it hands out, and none twice.
TEST(BodyIndex, HandsOutEveryBodyASegmentTouchesOnce) {
    // A fixed seed makes the bodies and segments the same on every run, and so any failure too.
    std::mt19937 random(20261213);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    std::vector<sim::UprightCylinder> bodies;
    sim::BodyIndex index;
    for (std::size_t i = 0; i < 400; ++i) {
        // Every 50th body, eight of the 400, gets a radius of 2000 to 9000.
        const float radius = i % 50 == 0 ? uniform(2000.0f, 9000.0f) : uniform(5.0f, 300.0f);
        bodies.push_back({{uniform(-5000.0f, 5000.0f), uniform(-5000.0f, 5000.0f), 0.0f},
                          radius,
                          uniform(10.0f, 300.0f)});
        index.Place(i, bodies.back().base, radius);
    }
    // Every third body moves along x and is placed again under the same number. Since no body may
    // be handed out twice, the old placement must not linger.
    for (std::size_t i = 0; i < bodies.size(); i += 3) {
        bodies[i].base.x += uniform(-2000.0f, 2000.0f);
        index.Place(i, bodies[i].base, bodies[i].radius);
    }
    std::vector<int> handedOut(bodies.size());
    for (int segment = 0; segment < 2000; ++segment) {
        // Every 100th segment, 20 of the 2000, reaches up to a million units in x and y. The rest
        // stay within 400.
        const float reach = segment % 100 == 0 ? 1.0e6f : 400.0f;
        const sim::Vec3 from{uniform(-6000.0f, 6000.0f), uniform(-6000.0f, 6000.0f),
                             uniform(-50.0f, 350.0f)};
        const sim::Vec3 to{from.x + uniform(-reach, reach), from.y + uniform(-reach, reach),
                           from.z + uniform(-100.0f, 100.0f)};
        std::fill(handedOut.begin(), handedOut.end(), 0);
        // handedOut counts how often each body is offered for this one segment. A body that is
        // offered but never touched is allowed.
        index.ForEachNear(from, to, [&](std::size_t body) { ++handedOut[body]; });
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_LE(handedOut[i], 1) << "body " << i << " at segment " << segment;
            if (sim::FirstContact(bodies[i], from, to)) {
                ASSERT_EQ(handedOut[i], 1) << "body " << i << " missed at segment " << segment;
            }
        }
    }
}

} // namespace
