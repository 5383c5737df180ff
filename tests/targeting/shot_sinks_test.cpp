// The two shot event sinks, called the way the game calls them: through raw slot 1 of their
// virtual tables.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "homing/shot_sinks.h"
#include "sim_world.h"

namespace targeting_test {
namespace {

using sim::GameFn;

// The game's TESSpellCastEvent, as far as the sink reads it.
struct SpellCastEventRecord {
    void* caster;
    std::uint32_t formId;
};

constexpr std::uint32_t kSpellId = 0x00012FCD;

// What the game does to deliver an event: slot 1 with the sink, the event and the source.
std::uint32_t DeliverRaw(void* sink, const void* event) {
    using HandleEventFn = std::uint32_t (*)(void* sink, const void* event, void* source);
    void* const* table = *static_cast<void* const* const*>(sink);
    return reinterpret_cast<HandleEventFn>(table[1])(sink, event, nullptr);
}

std::uint32_t DeliverBowShot(const void* event) {
    return DeliverRaw(&veerbolt::BowShotSink, event);
}
std::uint32_t DeliverSpellCast(const void* event) {
    return DeliverRaw(&veerbolt::SpellCastSink, event);
}

class ShotSinksTest : public SimWorldTest {
protected:
    void SetUp() override { BuildWorld(); }

    // A fresh game and plug-in state, two listed actors and an earlier target.
    void BuildWorld() {
        SimWorldTest::SetUp();
        nearest_ = &Add({.name = "nearest", .position = {0.0f, 300.0f, 0.0f}});
        farther_ = &Add({.name = "farther", .position = {0.0f, 900.0f, 0.0f}});
        ListInOrder({farther_, nearest_});
        // Any earlier target, to see whether a sink replaced it.
        previous_ = &Add({.name = "previous", .inActorList = false});
        veerbolt::CurrentTarget.store(previous_->Reference());
    }

    static void* CurrentTarget() { return veerbolt::CurrentTarget.load(); }

    sim::Actor* nearest_ = nullptr;
    sim::Actor* farther_ = nullptr;
    sim::Actor* previous_ = nullptr;
};

TEST_F(ShotSinksTest, BowShotSelectsWithoutReadingTheEvent) {
    EXPECT_EQ(DeliverBowShot(nullptr), 0u);
    EXPECT_EQ(CurrentTarget(), nearest_->Reference());
}

TEST_F(ShotSinksTest, NothingChangesWhileHomingIsOff) {
    veerbolt::HomingDisabled.store(true);
    Game().AddSpell({.formId = kSpellId});
    const SpellCastEventRecord cast{Player(), kSpellId};

    EXPECT_EQ(DeliverBowShot(nullptr), 0u);
    EXPECT_EQ(DeliverSpellCast(&cast), 0u);
    EXPECT_EQ(CurrentTarget(), previous_->Reference());
    EXPECT_TRUE(Game().Calls().empty());
}

TEST_F(ShotSinksTest, QualifyingShotWithoutTargetClearsTheOldOne) {
    Game().SetActorListHandles({});
    Game().AddSpell({.formId = kSpellId});
    const SpellCastEventRecord cast{Player(), kSpellId};

    EXPECT_EQ(DeliverBowShot(nullptr), 0u);
    EXPECT_EQ(CurrentTarget(), nullptr);

    veerbolt::CurrentTarget.store(previous_->Reference());
    EXPECT_EQ(DeliverSpellCast(&cast), 0u);
    EXPECT_EQ(CurrentTarget(), nullptr);
}

// The spell-cast chain: the first failing check ends the call, before the game functions of
// later checks are called.
TEST_F(ShotSinksTest, SpellCastChain) {
    enum class Caster { Player, Other, NoEvent };
    struct Case {
        const char* name;
        Caster caster;
        sim::SpellDesc spell;
        std::size_t formLookups; // 0 when the chain ends before the spell is looked up
        bool selects;
    };
    const Case cases[] = {
        {"qualifying", Caster::Player, {.formId = kSpellId}, 1, true},
        {"null event", Caster::NoEvent, {.formId = kSpellId}, 0, false},
        {"another caster", Caster::Other, {.formId = kSpellId}, 0, false},
        {"unknown form id", Caster::Player, {.formId = kSpellId, .registered = false}, 1, false},
        {"form of another type", Caster::Player, {.formId = kSpellId, .isSpell = false}, 1, false},
        {"null first link", Caster::Player, {.formId = kSpellId, .nullFirstLink = true}, 1, false},
        {"null second link",
         Caster::Player,
         {.formId = kSpellId, .nullSecondLink = true},
         1,
         false},
        {"byte 0", Caster::Player, {.formId = kSpellId, .requiredByte = 0}, 1, false},
        {"byte 2", Caster::Player, {.formId = kSpellId, .requiredByte = 2}, 1, false},
        {"field 0", Caster::Player, {.formId = kSpellId, .requiredField = 0}, 1, false},
        {"field with only its top bit",
         Caster::Player,
         {.formId = kSpellId, .requiredField = 0x80000000u},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildWorld();
        Game().AddSpell(c.spell);
        const SpellCastEventRecord cast{
            c.caster == Caster::Other ? farther_->Reference() : Player(), kSpellId};

        EXPECT_EQ(DeliverSpellCast(c.caster == Caster::NoEvent ? nullptr : &cast), 0u);

        EXPECT_EQ(CurrentTarget(), c.selects ? nearest_->Reference() : previous_->Reference());
        EXPECT_EQ(CountOf(GameFn::LookupRefByHandle) != 0, c.selects);
        const auto lookups = Game().CallsOf(GameFn::LookupFormById);
        const auto casts = Game().CallsOf(GameFn::RuntimeDynamicCast);
        ASSERT_EQ(lookups.size(), c.formLookups);
        ASSERT_EQ(casts.size(), c.formLookups);
        if (c.formLookups != 0) {
            EXPECT_EQ(static_cast<std::uint32_t>(lookups[0].args[0]), kSpellId);
            // Object, 0, source type, target type, 0: the run-time library's argument order.
            EXPECT_EQ(casts[0].args[0] == 0, !c.spell.registered);
            EXPECT_EQ(static_cast<std::uint32_t>(casts[0].args[1]), 0u);
            EXPECT_EQ(casts[0].args[2],
                      AtImageOffset(veerbolt::game::kCastFromTypeDescriptorOffset));
            EXPECT_EQ(casts[0].args[3], AtImageOffset(veerbolt::game::kCastToTypeDescriptorOffset));
            EXPECT_EQ(static_cast<std::uint32_t>(casts[0].args[4]), 0u);
        }
    }
}

// Each set-up message attaches the spell-cast sink, then the bow-shot sink, each to its own source
// of a freshly fetched holder; the game then reaches them through raw slot 1.
TEST_F(ShotSinksTest, AttachedSpellCastFirstAndReachedByTheGame) {
    veerbolt::AttachShotSinks();
    veerbolt::AttachShotSinks();

    const auto holder = reinterpret_cast<std::uint64_t>(Game().EventSourceHolder());
    const auto spellSink = reinterpret_cast<std::uint64_t>(&veerbolt::SpellCastSink);
    const auto bowSink = reinterpret_cast<std::uint64_t>(&veerbolt::BowShotSink);
    std::vector<sim::GameCall> expected;
    for (int message = 0; message < 2; ++message) {
        expected.push_back({GameFn::GetEventSources, {}});
        expected.push_back({GameFn::AttachSink, {holder + 0xE18, spellSink}});
        expected.push_back({GameFn::GetEventSources, {}});
        expected.push_back({GameFn::AttachSink, {holder + 0xE70, bowSink}});
    }
    const auto& calls = Game().Calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].fn, expected[i].fn);
        EXPECT_EQ(calls[i].args[0], expected[i].args[0]);
        EXPECT_EQ(calls[i].args[1], expected[i].args[1]);
    }

    Game().DispatchBowShotEvent(nullptr);
    EXPECT_EQ(CurrentTarget(), nearest_->Reference());

    veerbolt::CurrentTarget.store(previous_->Reference());
    Game().AddSpell({.formId = kSpellId});
    Game().CastSpell(Player(), kSpellId);
    EXPECT_EQ(CurrentTarget(), nearest_->Reference());
}

} // namespace
} // namespace targeting_test
