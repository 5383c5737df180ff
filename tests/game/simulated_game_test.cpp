// The simulated game on its own: its image, its physics and its dispatch, with no plug-in loaded.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "homing/shot_sinks.h"
#include "sim/game.h"
#include "sim/image_symbols.h"

namespace {

using namespace veerbolt::game;

class SimulatedGameTest : public ::testing::Test {
protected:
    void SetUp() override { game.Reset(); }
    template <class Fn>
    Fn At(std::uintptr_t offset) const {
        return reinterpret_cast<Fn>(game.ImageBase() + offset);
    }
    sim::Game& game = sim::Game::Instance();
};

// These are the three slots the plug-in redirects. Each must ship with protection 0x02, hold the
// game's original value, and not already point at the function its hook reaches. A test that later
// finds that function there can then credit the plug-in.
TEST_F(SimulatedGameTest, TablesShipReadOnlyWithSlotsThatAreNotTheHooksTargets) {
    const struct {
        std::uintptr_t table;
        std::size_t slot;
        std::uintptr_t mustNotBe;
    } slots[] = {
        {kProjectileVtableAOffset, 134, kGameProjectileUpdateOffset},
        {kProjectileVtableBOffset, 134, kGameProjectileUpdateOffset},
        {kToggleHandlerVtableOffset, 4, kGameToggleHandlerOffset},
    };
    for (const auto& s : slots) {
        void** slot = game.TableSlot(s.table, s.slot);
        EXPECT_EQ(game.Protection(slot), 0x02u);
        EXPECT_EQ(*slot, game.OriginalSlotValue(s.table, s.slot));
        EXPECT_NE(reinterpret_cast<std::uintptr_t>(*slot), game.ImageBase() + s.mustNotBe);
    }
    // For comparison, the game's update function sits on a page marked 0x20 and the player pointer
    // on one marked 0x04.
    EXPECT_EQ(game.Protection(At<void*>(kGameProjectileUpdateOffset)), 0x20u);
    EXPECT_EQ(game.Protection(At<void*>(kPlayerPointerOffset)), 0x04u);
}

// Every symbol of the image's table is there: a game function as a jump stub on an executable
// page, a table or a type descriptor on a read-only page, a global on a writable one.
TEST_F(SimulatedGameTest, EverySymbolOfTheTableIsAStubOrDataOnAPageOfItsKind) {
    std::set<std::string> functions;
    // Collects the name of every GameFn value from 0 through UnexpectedSlot, which tells the
    // function symbols apart from the data ones.
    for (int fn = 0; fn <= static_cast<int>(sim::GameFn::UnexpectedSlot); ++fn) {
        functions.insert(sim::GameFnName(static_cast<sim::GameFn>(fn)));
    }
    std::set<std::string> names;
    std::set<std::uintptr_t> offsets;
    std::set<std::uint64_t> stubTargets;
    for (const sim::ImageSymbol& symbol : sim::ImageSymbols()) {
        SCOPED_TRACE(symbol.name);
        EXPECT_TRUE(names.insert(symbol.name).second);
        EXPECT_TRUE(offsets.insert(symbol.offset).second);
        // Twelve bytes is one whole stub: two opcode bytes, the eight-byte handler address (bytes
        // 2 to 9), then two bytes of jump.
        ASSERT_LE(symbol.offset + 12, game.ImageSize());
        const auto* bytes = At<const unsigned char*>(symbol.offset);
        const std::uint32_t protection = game.Protection(bytes);
        if (functions.count(symbol.name) != 0) {
            EXPECT_EQ(protection, 0x20u);
            EXPECT_EQ(bytes[0], 0x48); // movabs rax, handler; jmp rax
            EXPECT_EQ(bytes[1], 0xB8);
            EXPECT_EQ(bytes[10], 0xFF);
            EXPECT_EQ(bytes[11], 0xE0);
            std::uint64_t target = 0;
            std::memcpy(&target, bytes + 2, sizeof target);
            EXPECT_TRUE(stubTargets.insert(target).second) << "two stubs lead to one handler";
        } else {
            EXPECT_TRUE(protection == 0x02u || protection == 0x04u) << protection;
        }
    }
    // Every insert had to succeed, so this means 18 symbols in all, 10 of them function stubs with
    // distinct handlers.
    EXPECT_EQ(stubTargets.size(), 10u);
    EXPECT_EQ(offsets.size(), 18u);
}

// The setters change the game's memory and answers together, as the plug-in reads them.
TEST_F(SimulatedGameTest, ActorSettersReachTheMemoryAndAnswersThePlugInReads) {
    sim::ActorDesc desc;
    desc.position = {10.0f, 20.0f, 30.0f};
    sim::Actor& actor = game.AddActor(desc);
    void* reference = actor.Reference();
    void* player = game.Player().Reference();
    std::uint64_t scratch = 0;
    // Each lambda asks the way the plug-in asks. The exclusion tests go through the accessors on
    // the reference, and the eligibility tests through the game functions at their image offsets.
    auto excluded = [&] { return reference::ExclusionTest::Of(reference)(reference, true); };
    auto scanExcluded = [&] { return reference::ScanExclusionTest::Of(reference)(reference); };
    auto eligible1 = [&] {
        return At<EligibilityTest1Fn>(kEligibilityTest1Offset)(player, reference);
    };
    auto eligible2 = [&] {
        return At<EligibilityTest2Fn>(kEligibilityTest2Offset)(player, reference, &scratch);
    };
    // A fresh actor starts unexcluded and eligible under both tests.
    EXPECT_FALSE(excluded() || scanExcluded() || !eligible1() || !eligible2());

    actor.SetExclusionTest(true);
    actor.SetScanExclusionTest(true);
    actor.SetEligibilityTest1(false);
    actor.SetEligibilityTest2(false);
    EXPECT_TRUE(excluded() && scanExcluded() && !eligible1() && !eligible2());

    actor.SetTypeCode(0x2B);
    actor.SetExclusionFlag(true);
    EXPECT_EQ(reference::TypeCode::Read(reference), 0x2B);
    // The flags word must hold the exclusion flag and no other bit.
    EXPECT_EQ(actor::Flags::Read(reference), actor::kExclusionFlag);

    // The aim node's world height is the actor's z of 30 plus the node height of 55, which gives
    // 85.
    actor.SetAimNodeHeight(55.0f);
    EXPECT_EQ(scene_node::WorldPosition::Read(actor.AimNode()).z, 85.0f);
    EXPECT_EQ(actor.AimPoint().z, 85.0f);

    const sim::ActorDesc& now = actor.Desc();
    EXPECT_TRUE(now.exclusionTest && now.scanExclusionTest && now.exclusionFlag);
    EXPECT_FALSE(now.eligibilityTest1 || now.eligibilityTest2);
    EXPECT_EQ(now.typeCode, 0x2B);
    EXPECT_EQ(now.aimNodeHeight, 55.0f);
}

TEST_F(SimulatedGameTest, StubsReachTheGameFunctionsAndTruthValuesAreOneByte) {
    sim::ActorDesc desc;
    desc.name = "guard";
    desc.eligibilityTest1 = false;
    desc.eligibilityTest2 = true;
    sim::Actor& guard = game.AddActor(desc);
    void* player = game.Player().Reference();

    // Read the whole register: only the low byte carries the answer.
    using WideTest1 = std::uint64_t (*)(void*, void*);
    const std::uint64_t no = At<WideTest1>(kEligibilityTest1Offset)(player, guard.Reference());
    std::uint64_t scratch = 0;
    using WideTest2 = std::uint64_t (*)(void*, void*, void*);
    const std::uint64_t yes =
        At<WideTest2>(kEligibilityTest2Offset)(player, guard.Reference(), &scratch);
    // False comes back with a zero low byte but nonzero bits above it, and true comes back as 0x80
    // rather than 1. A caller must therefore test the low byte against zero, not the whole
    // register, nor compare the byte with 1.
    EXPECT_EQ(no & 0xFF, 0u);
    EXPECT_NE(no >> 8, 0u);
    EXPECT_EQ(yes & 0xFF, 0x80u);

    const auto calls = game.Calls();
    // Exactly two game calls are recorded, in call order, and argument 1 of the second is the
    // guard's reference.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fn, sim::GameFn::EligibilityTest1);
    EXPECT_EQ(calls[1].fn, sim::GameFn::EligibilityTest2);
    EXPECT_EQ(calls[1].args[1], reinterpret_cast<std::uintptr_t>(guard.Reference()));
}

TEST_F(SimulatedGameTest, LookupLeavesTheOutSlotAloneForAnUnknownHandle) {
    // The out slot starts at a marker value. A handle the test expects to be unknown must leave
    // the marker there, while the player's handle must replace it with the player's reference.
    void* reference = reinterpret_cast<void*>(0x1);
    const std::uint32_t unknown = 0xDEAD;
    At<LookupRefByHandleFn>(kLookupRefByHandleOffset)(&unknown, &reference);
    EXPECT_EQ(reference, reinterpret_cast<void*>(0x1));

    const std::uint32_t player = game.Player().Handle();
    At<LookupRefByHandleFn>(kLookupRefByHandleOffset)(&player, &reference);
    EXPECT_EQ(reference, game.Player().Reference());
}

// With nothing patched, an arrow flies the game's own ballistic path and hits what lies on it.
TEST_F(SimulatedGameTest, AnUnsteeredArrowFallsAndHitsWhatLiesOnItsPath) {
    sim::ActorDesc desc;
    desc.name = "target";
    desc.position = {0.0f, 1000.0f, 0.0f};
    sim::Actor& target = game.AddActor(desc);

    sim::ProjectileDesc arrow;
    arrow.position = {0.0f, 0.0f, 100.0f};
    arrow.velocity = {0.0f, 3000.0f, 100.0f};
    sim::Projectile& shot = game.SpawnProjectile(arrow);

    game.Step();
    const auto dt = static_cast<float>(game.TimeStep());
    // One step advances the position by the velocity from before the step, then takes gravity off
    // the vertical velocity. The exact equalities pin that order.
    EXPECT_EQ(shot.Position().y, 3000.0f * dt);
    EXPECT_EQ(shot.Position().z, 100.0f + 100.0f * dt);
    EXPECT_EQ(shot.Velocity().z, 100.0f - sim::Game::kGravity * dt);
    EXPECT_FALSE(shot.Track().front().steered);

    game.Run(2.0);
    EXPECT_EQ(shot.State(), sim::ProjectileState::Hit);
    EXPECT_EQ(shot.HitActor(), &target);
    // The target's near side is 1000 less 40 units away, so at 3000 units a second the hit should
    // come after 0.32 seconds, to within one step.
    EXPECT_NEAR(shot.HitTime(), (1000.0 - 40.0) / 3000.0, game.TimeStep());
    EXPECT_LT(shot.Position().z, 100.0f); // it fell on the way
}

TEST_F(SimulatedGameTest, AMissileFliesStraightAndExpiresWhenItMissesEverything) {
    sim::ProjectileDesc missile;
    missile.projectileClass = sim::ProjectileClass::Missile;
    missile.position = {0.0f, 0.0f, 100.0f};
    missile.velocity = {1000.0f, 0.0f, 0.0f};
    missile.lifetime = 1.0f;
    sim::Projectile& shot = game.SpawnProjectile(missile);
    game.Run(5.0);
    EXPECT_EQ(shot.State(), sim::ProjectileState::Expired);
    // A missile feels no gravity, so its height stays exactly 100. Its 1-second lifetime ends
    // after 60 updates.
    EXPECT_EQ(shot.Position().z, 100.0f);
    EXPECT_EQ(shot.Updates(), 60);
    // With no plug-in every update goes through slot 134 as the game ships it.
    EXPECT_EQ(game.CallsOf(sim::GameFn::ReplacedSlot).size(), 60u);
}

TEST_F(SimulatedGameTest, AMissileLeavesItsCasterAndHitsTheNextBodyOnItsWay) {
    sim::ActorDesc desc;
    desc.name = "mage";
    desc.position = {0.0f, 500.0f, 0.0f};
    sim::Actor& mage = game.AddActor(desc);
    desc.name = "troll";
    desc.position = {0.0f, 1500.0f, 0.0f};
    sim::Actor& troll = game.AddActor(desc);

    // The bolt starts at the mage, aimed along y and slightly down at 2000 units a second. It must
    // leave the mage and stop at the troll 1000 units further on.
    sim::Projectile& bolt = game.CastSpellMissile(mage, 0x1234, {0.0f, 1.0f, -0.02f}, 2000.0f);
    game.Run(2.0);
    EXPECT_EQ(bolt.State(), sim::ProjectileState::Hit);
    EXPECT_EQ(bolt.HitActor(), &troll);
}

TEST_F(SimulatedGameTest, TheSameScenarioGivesTheSameTrackBitForBit) {
    // Each play resets the game and calls the game's update function directly for frames 1 to 30,
    // so the two tracks can differ only through the update itself.
    auto play = [this] {
        game.Reset();
        // The game's own update, as a patched slot would reach it.
        sim::ProjectileDesc arrow;
        arrow.position = {10.0f, -20.0f, 100.0f};
        arrow.velocity = {123.25f, 2000.5f, 300.0f};
        sim::Projectile& shot = game.SpawnProjectile(arrow);
        for (std::uint64_t frame = 1; frame <= 30; ++frame) {
            At<ProjectileUpdateFn>(kGameProjectileUpdateOffset)(shot.Object(), frame);
        }
        return shot.Track();
    };
    const auto first = play();
    const auto second = play();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // memcmp compares bits, so a differing sign of zero or NaN payload also counts as a
        // difference.
        EXPECT_EQ(std::memcmp(&first[i].position, &second[i].position, sizeof(sim::Vec3)), 0);
        EXPECT_EQ(std::memcmp(&first[i].velocity, &second[i].velocity, sizeof(sim::Vec3)), 0);
    }
}

struct TestEvent;

// A sink declared the way the plug-in declares its sinks: the game calls raw slot 1.
class RecordingSink final : public veerbolt::BSTEventSink<TestEvent> {
public:
    std::uint32_t HandleEvent(const TestEvent* event, void* source) override {
        seenEvent = event;
        seenSource = source;
        ++calls;
        // The return value is fixed, so the test can see that what a sink returns reaches the
        // game's results.
        return 7;
    }
    const TestEvent* seenEvent = nullptr;
    void* seenSource = nullptr;
    int calls = 0;
};

TEST_F(SimulatedGameTest, EventsReachAnAttachedSinkThroughRawSlotOne) {
    RecordingSink spellSink;
    RecordingSink bowSink;
    // The holder comes from the game function and must be the simulation's own. The sinks attach
    // at its offsets 0xE18 and 0xE70.
    auto* holder = static_cast<std::byte*>(At<GetEventSourcesFn>(kGetEventSourcesOffset)());
    ASSERT_EQ(holder, game.EventSourceHolder());
    At<AttachSinkFn>(kAttachSinkOffset)(holder + 0xE18, &spellSink);
    At<AttachSinkFn>(kAttachSinkOffset)(holder + 0xE70, &bowSink);

    const int event = 0;
    // A bow-shot event must reach only the sink at 0xE70. The event and that source address must
    // pass through, and the returned 7 must be recorded as the only result.
    game.DispatchBowShotEvent(&event);
    EXPECT_EQ(bowSink.calls, 1);
    EXPECT_EQ(spellSink.calls, 0);
    EXPECT_EQ(static_cast<const void*>(bowSink.seenEvent), &event);
    EXPECT_EQ(bowSink.seenSource, holder + 0xE70);
    ASSERT_EQ(game.LastSinkResults().size(), 1u);
    EXPECT_EQ(game.LastSinkResults()[0], 7u);

    // Casting a spell reaches the other sink instead, with holder + 0xE18 as its source.
    game.CastSpell(game.Player().Reference(), 0x1234);
    EXPECT_EQ(spellSink.calls, 1);
    EXPECT_EQ(spellSink.seenSource, holder + 0xE18);
}

} // namespace
