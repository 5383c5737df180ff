// Sequences of bow shots, spell casts and control events, against a model of what the plug-in
// must do: the scan over an actor list built from the input (repeated, skipped and unknown
// handles; every check's answer; positions with NaN, infinities, denormals, huge and tiny
// values), the companion's target, spells with every link combination, casters other than the
// player, null events, and the toggle fed any press value and held time.
//
// After every shot or cast the target the plug-in stored is read off the game's side: the next
// update of a probe projectile asks the target's GetSceneNode first after its own. Every sink
// answers 0; only a press-begin reaches the game's handler, only a long press after one toggles,
// with the text of the state just entered.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "fuzz/fuzz_session.h"

namespace {

using fuzz::Require;
using sim::GameFn;

// The non-player actors added at start-up; with the player first, world.actors holds 11 actors.
constexpr int kActors = 10;

// One spell the game registers, and whether a cast of it by the player is expected to change the
// stored target.
struct SpellShape {
    sim::SpellDesc desc;
    bool homing; // passes every check of the spell-cast sink
};

// Nine spells with form ids 0x0001F000 to 0x0001F008. Shape 0 keeps every descriptor field at its
// default and is the only homing one; each other shape changes exactly one field: a null first or
// second link, a required byte of 0, 2 or 0xFF, a required field of 0, not a spell, or not
// registered. The vector value-initializes its elements, so homing is false wherever it is not
// set.
std::vector<SpellShape> SpellShapes() {
    std::vector<SpellShape> shapes(9);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        shapes[i].desc.formId = 0x0001F000 + static_cast<std::uint32_t>(i);
    }
    shapes[0].homing = true;
    shapes[1].desc.nullFirstLink = true;
    shapes[2].desc.nullSecondLink = true;
    shapes[3].desc.requiredByte = 0;
    shapes[4].desc.requiredByte = 2;
    shapes[5].desc.requiredByte = 0xFF;
    shapes[6].desc.requiredField = 0;
    shapes[7].desc.isSpell = false;
    shapes[8].desc.registered = false;
    return shapes;
}

// Built once in LLVMFuzzerInitialize and shared by every input; byHandle turns a listed handle
// back into its actor, so the model can judge list entries the way the scan must.
struct World {
    fuzz::Session* session = nullptr;
    std::vector<sim::Actor*> actors; // the player first
    std::map<std::uint32_t, sim::Actor*> byHandle;
    std::vector<SpellShape> spells;
};
World world;

// What the plug-in's state must be.
struct Model {
    // Flipped by a toggling long press; while true, shots and casts leave target alone and the
    // probe's update must make a single call.
    bool homingOff = false;
    // Set by a press-begin and cleared by the toggle it allows, so each toggle needs its own
    // press-begin first.
    bool armed = false;
    // The actor the plug-in must have stored. It stays until the next selection, even if a later
    // Configure changes that actor.
    sim::Actor* target = nullptr;
    // When non-null, Selected returns it without a scan, whatever its checks say.
    sim::Actor* companionTarget = nullptr;
    // Mirrors the game's actor list: duplicates, the player, the skipped handle and handles of no
    // actor are all allowed.
    std::vector<std::uint32_t> list;
    // Every occurrence of this handle in the list is passed over, even the player's or a passing
    // actor's.
    std::uint32_t skipped = 0;
};

// An actor is a candidate only with type code 0x3E, all three exclusions false and both
// eligibility tests true.
bool PassesEveryCheck(const sim::Actor& actor) {
    const sim::ActorDesc& s = actor.Desc();
    return s.typeCode == 0x3E && !s.exclusionTest && !s.scanExclusionTest && !s.exclusionFlag &&
           s.eligibilityTest1 && s.eligibilityTest2;
}

// The nearest actor that passes every check: differences in single precision, their squares
// and sum in double, the earlier of two at the same distance, never a NaN distance.
sim::Actor* Nearest(const Model& m) {
    // The player is world.actors.front(), so its position is read anew on every selection.
    const sim::Vec3 player = world.actors.front()->Position();
    // Starting at the largest double means an infinite distance never wins either, since max > inf
    // is false; if every candidate is infinitely far or NaN, the result is null.
    double best = std::numeric_limits<double>::max();
    sim::Actor* nearest = nullptr;
    for (std::uint32_t handle : m.list) {
        if (handle == m.skipped) {
            // Skipped before the lookup, so a skipped handle cannot win even when it names a
            // passing actor.
            continue;
        }
        auto found = world.byHandle.find(handle);
        // Random handles that name no actor and actors failing a check are dropped; a duplicated
        // handle is judged again but cannot replace itself, since equal distances never win.
        if (found == world.byHandle.end() || !PassesEveryCheck(*found->second)) {
            continue;
        }
        const sim::Vec3 at = found->second->Position();
        // The float difference overflows before widening: at.x = 3e38 and player.x = -3e38 give
        // +inf, so that actor's distance is infinite and it is never chosen.
        const auto dx = static_cast<double>(at.x - player.x);
        const auto dy = static_cast<double>(at.y - player.y);
        const auto dz = static_cast<double>(at.z - player.z);
        // The parentheses fix the order of summation; a different order can round to a different
        // double and flip a near tie.
        const double distance = std::sqrt((dx * dx + dy * dy) + dz * dz);
        // Strictly greater, so for two actors at the same distance the earlier one in the list
        // stays; a NaN distance compares false and is never taken.
        if (best > distance) {
            best = distance;
            nearest = found->second;
        }
    }
    return nearest;
}

sim::Actor* Selected(const Model& m) {
    return m.companionTarget != nullptr ? m.companionTarget : Nearest(m);
}

// Type code 0x3E for three values in four; otherwise any byte, which can still be 0x3E one time in
// 256.
void Configure(sim::Actor& actor, FuzzedDataProvider& in) {
    actor.SetTypeCode(in.ConsumeIntegralInRange(0, 3) != 0 ? 0x3E
                                                           : in.ConsumeIntegral<std::uint8_t>());
    // One byte drives three checks through separate bit fields, so their answers vary
    // independently.
    const auto answers = in.ConsumeIntegral<std::uint8_t>();
    // Each check fails for about one actor in eight.
    actor.SetExclusionTest((answers & 0x07) == 0);
    // Bits 3 to 5 all zero, one time in eight.
    actor.SetScanExclusionTest((answers & 0x38) == 0);
    actor.SetEligibilityTest1((answers & 0xC0) != 0);
    // Fails only when the draw is 0, one in eight.
    actor.SetEligibilityTest2(in.ConsumeIntegralInRange(0, 7) != 0);
    actor.SetExclusionFlag(in.ConsumeIntegralInRange(0, 7) == 0);
    actor.SetPosition(fuzz::AwkwardVector(in));
}

// A random 32-bit value one time in six, the player one in six, otherwise any actor uniformly, the
// player included.
std::uint32_t AnyHandle(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return in.ConsumeIntegral<std::uint32_t>(); // most likely no reference at all
    case 1:
        return world.actors.front()->Handle();
    default:
        return world.actors[in.ConsumeIntegralInRange<std::size_t>(0, world.actors.size() - 1)]
            ->Handle();
    }
}

sim::Actor* AnyActorOrNone(FuzzedDataProvider& in) {
    // The upper bound is inclusive, so index size means none: with 11 actors, none comes one time
    // in 12.
    const auto i = in.ConsumeIntegralInRange<std::size_t>(0, world.actors.size());
    return i < world.actors.size() ? world.actors[i] : nullptr;
}

// None stays null, so a null caster or companion target passes straight through.
void* ReferenceOf(sim::Actor* actor) {
    return actor != nullptr ? actor->Reference() : nullptr;
}

// The probe's update names the stored target as the game sees it.
void CheckStoredTarget(const Model& m) {
    sim::Game& game = world.session->game;
    world.session->probe->SetVelocity({0.0f, 1.0f, 0.0f});
    // Clearing first leaves in Calls() only what this one update asked of the game.
    game.ClearCalls();
    game.CallProjectileSlot(sim::ProjectileClass::Arrow, world.session->probe->Object(), 7);
    const auto& calls = game.Calls();
    if (m.homingOff) {
        // Switched off, no target lookup may happen, whatever target was stored before.
        Require(calls.size() == 1, "switched off, the hook calls only the game's update");
        return;
    }
    Require(calls.size() >= 2 && calls[0].fn == GameFn::GetSceneNode, "the probe is asked first");
    // A stored actor whose type code was changed to something other than 0x3E after it was chosen
    // counts as no target; the hook must not consult it.
    if (m.target != nullptr && m.target->Desc().typeCode == 0x3E) {
        Require(calls[1].fn == GameFn::GetSceneNode &&
                    calls[1].args[0] == reinterpret_cast<std::uintptr_t>(m.target->Reference()),
                "the hook steers at the target the model stored");
    } else {
        // Exactly the probe's own query and one more call; nothing is asked about any actor.
        Require(calls.size() == 2, "with no target of the actor type, the hook hands over");
    }
}

void CheckSinksAnsweredZero() {
    // LastSinkResults holds whatever the event just dispatched returned from the plug-in's sinks.
    for (std::uint32_t result : world.session->game.LastSinkResults()) {
        Require(result == 0, "every sink answers 0");
    }
}

void Control(Model& m, FuzzedDataProvider& in) {
    // Positive, both signed zeros, a fraction and a negative value, so the press-begin test sees
    // each side of 0.
    static constexpr float kPress[] = {1.0f, 0.0f, -0.0f, 0.5f, -1.0f};
    // Values around the 2-second threshold: 2.0f does not toggle, while 2.0000002f, the next float
    // above 2, does.
    static constexpr float kHold[] = {0.0f, -0.0f, 1.0f, 2.0f, 2.0000002f, 2.5f, 3.0f};
    const auto pick = [&in](const auto& values) {
        // Index size draws an arbitrary float instead, one time in six for press and one in eight
        // for hold.
        const auto i = in.ConsumeIntegralInRange<std::size_t>(0, std::size(values));
        return i < std::size(values) ? values[i] : fuzz::AwkwardFloat(in);
    };
    const float press = pick(kPress);
    const float hold = pick(kHold);
    sim::Game& game = world.session->game;
    game.ClearCalls();
    const std::uint64_t result = game.SendControl(press, hold);
    const auto& calls = game.Calls();
    // Checked before the long press, so with hold 0 (or -0, which equals 0) the event always
    // counts as a press-begin; a NaN press fails > and falls through.
    if (press > 0.0f && hold == 0.0f) {
        // A second press-begin while armed leaves it armed; arming survives any number of
        // unrelated events.
        m.armed = true;
        Require(result == sim::Game::kToggleHandlerResult && calls.size() == 1 &&
                    calls[0].fn == GameFn::GameToggleHandler &&
                    calls[0].args[0] ==
                        reinterpret_cast<std::uintptr_t>(game.ToggleHandlerObject()) &&
                    calls[0].args[1] == reinterpret_cast<std::uintptr_t>(game.LastControlEvent()) &&
                    calls[0].args[2] == reinterpret_cast<std::uintptr_t>(game.ToggleControlData()),
                "a press-begin reaches the game's handler with the same arguments");
    } else if (m.armed && hold > 2.0f) {
        // Disarmed at once, so a second long press without a new press-begin is consumed.
        m.armed = false;
        m.homingOff = !m.homingOff;
        const char* text =
            m.homingOff ? "Veerbolt has been disabled." : "Veerbolt has been enabled.";
        Require(result == sim::Game::kNotificationResult && calls.size() == 1 &&
                    calls[0].fn == GameFn::ShowNotification && calls[0].args[1] == 0 &&
                    calls[0].args[2] == 1 &&
                    std::strcmp(reinterpret_cast<const char*>(calls[0].args[0]), text) == 0,
                "a long press after a press-begin toggles, naming the state entered");
    } else {
        // This includes long presses while unarmed, holds at or below 2, NaN holds and negative
        // presses with hold 0.
        Require(result == 0 && calls.empty(), "every other control event is consumed");
    }
}

} // namespace

// Runs once per process: the player and ten more actors are added, with inActorList false, and
// which handles the scan sees is set per input through SetActorListHandles.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    world.session = new fuzz::Session;
    sim::Game& game = world.session->game;
    world.actors.push_back(&game.Player());
    for (int i = 0; i < kActors; ++i) {
        world.actors.push_back(&game.AddActor({.inActorList = false}));
    }
    for (sim::Actor* actor : world.actors) {
        // Handles are keyed once; only positions and check answers change between inputs, not the
        // actors themselves.
        world.byHandle[actor->Handle()] = actor;
    }
    world.spells = SpellShapes();
    for (const SpellShape& shape : world.spells) {
        game.AddSpell(shape.desc);
    }
    // Starts only after every actor and spell is already in the game.
    world.session->Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Session& session = *world.session;
    sim::Game& game = session.game;
    // The plug-in's state is reset for each input, and the model below starts fresh, so nothing
    // carries over from the previous input.
    session.ResetPluginState();

    Model m;
    // Every actor, the player included, is reconfigured before any event, taking bytes in the
    // order of world.actors.
    for (sim::Actor* actor : world.actors) {
        Configure(*actor, in);
    }
    // Between 0 and 24 entries; an empty list leaves only the companion target as a possible
    // selection.
    m.list.resize(in.ConsumeIntegralInRange(0, 24));
    for (std::uint32_t& handle : m.list) {
        handle = AnyHandle(in);
    }
    // The skipped handle may name any actor, the player, a listed handle or nothing at all.
    m.skipped = AnyHandle(in);
    game.SetActorListHandles(m.list);
    game.SetSkippedHandle(m.skipped);

    // Casters are compared by reference, so the player's reference decides which casts can steer.
    void* player = game.Player().Reference();
    // At most 48 events per input, ending early once the input is used up.
    for (int op = 0; op < 48 && in.remaining_bytes() > 0; ++op) {
        switch (in.ConsumeIntegralInRange(0, 6)) {
        case 0: {
            // A zeroed two-word record. Whether the record or null is dispatched, the model
            // expects a fresh selection unless homing is off.
            static const std::uint64_t kBowShotRecord[2] = {};
            game.DispatchBowShotEvent(in.ConsumeBool() ? nullptr : kBowShotRecord);
            if (!m.homingOff) {
                // Recomputed from the current list, positions and companion target, so a shot can
                // also leave no target at all.
                m.target = Selected(m);
            }
            CheckSinksAnsweredZero();
            CheckStoredTarget(m);
            break;
        }
        case 1: {
            // A null caster one time in four, any actor or none one in four, the player one in
            // two.
            const auto caster = in.ConsumeIntegralInRange(0, 3);
            void* casterReference = caster == 0   ? nullptr
                                    : caster == 1 ? ReferenceOf(AnyActorOrNone(in))
                                                  : player;
            // Index size draws a random form id, which usually names no registered spell.
            const auto i = in.ConsumeIntegralInRange<std::size_t>(0, world.spells.size());
            const bool known = i < world.spells.size();
            const std::uint32_t formId =
                known ? world.spells[i].desc.formId : in.ConsumeIntegral<std::uint32_t>();
            game.CastSpell(casterReference, formId);
            // Only the player's cast of the homing spell is expected to select.
            bool homing = casterReference == player && known && world.spells[i].homing;
            for (const SpellShape& shape : world.spells) {
                // A random form id that happens to equal the homing spell's id, cast by the
                // player, selects as well.
                homing = homing || (!known && casterReference == player &&
                                    shape.desc.formId == formId && shape.homing);
            }
            // Other casts and other casters leave the stored target as it was.
            if (!m.homingOff && homing) {
                m.target = Selected(m);
            }
            CheckSinksAnsweredZero();
            CheckStoredTarget(m);
            break;
        }
        case 2:
            // A null spell-cast event must leave the stored target unchanged, and its sinks must
            // still answer 0.
            game.DispatchSpellCastEvent(nullptr);
            CheckSinksAnsweredZero();
            CheckStoredTarget(m);
            break;
        case 3:
            Control(m, in);
            break;
        case 4:
            // Choosing none puts the plug-in back on the nearest-actor scan for later selections.
            m.companionTarget = AnyActorOrNone(in);
            session.Rig().SetCompanionTarget(ReferenceOf(m.companionTarget));
            break;
        case 5:
            // Reconfigures one actor mid-run: the stored target keeps its identity, but a changed
            // type code makes CheckStoredTarget expect no steering.
            Configure(
                *world.actors[in.ConsumeIntegralInRange<std::size_t>(0, world.actors.size() - 1)],
                in);
            break;
        default:
            // With an empty list this event consumes no further bytes.
            if (!m.list.empty()) {
                m.list[in.ConsumeIntegralInRange<std::size_t>(0, m.list.size() - 1)] =
                    AnyHandle(in);
                // The game sees the new list at once, so the next shot or homing cast scans it.
                game.SetActorListHandles(m.list);
            }
            break;
        }
    }
    return 0;
}
