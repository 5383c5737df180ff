/*
 * Plays one seeded random world through the simulated game, with the plug-in loaded by a
 * PluginRig, and writes each observable effect into a TraceStream. WorldPlayer resets the game,
 * builds the player, actors, handles and spells, and takes the plug-in through query, load and
 * start-up messages. It then plays 30 to 59 random events, flushing the game's calls,
 * notifications and projectile bytes after each one. Once the rig is gone, the log is added and
 * the game is reset. Every choice comes from one generator, so adding, removing or reordering any
 * draw shifts every later value and changes the pinned hashes.
 */
#include "random_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "sim/game.h"
#include "sim/game_call_arguments.h"
#include "sim/game_layout.h"
#include "sim/plugin_rig.h"
#include "support/log_folder.h"

namespace trace {
namespace {

// SplitMix64: the same numbers from every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Below is the remainder of one draw. Chance(n) is true when that remainder is 0, one time in
    // n, so Chance(8) is true for an eighth of draws.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    bool Chance(std::size_t inEvery) { return Below(inEvery) == 0; }
    // Uniform in [low, high), through double and an exact 24-bit fraction.
    float Uniform(double low, double high) {
        // The top 24 bits of a draw, divided by 2^24, give a fraction in [0, 1) that a double
        // holds exactly. With low -10, high 10 and fraction 0.5 the result is 0.
        const double fraction = static_cast<double>(Next() >> 40) / 16777216.0;
        return static_cast<float>(low + (high - low) * fraction);
    }

private:
    std::uint64_t state_;
};

// A coordinate or component, now and then one that steering must survive.
float Awkward(Random& random, double range) {
    // Cases 0 to 7 are special values, 8 of 24, so one call in three returns one of them. The rest
    // are uniform in [-range, range).
    switch (random.Below(24)) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return std::numeric_limits<float>::infinity();
    case 2:
        return -std::numeric_limits<float>::infinity();
    case 3:
        return 1e-40f; // subnormal
    case 4:
        return -0.0f;
    case 5:
        return 0.0f;
    case 6:
        return 3e38f;
    case 7:
        return 1e-20f;
    default:
        return random.Uniform(-range, range);
    }
}

sim::Vec3 AwkwardVector(Random& random, double range) {
    return {Awkward(random, range), Awkward(random, range), Awkward(random, range)};
}

sim::Vec3 PlainVector(Random& random, double range) {
    return {random.Uniform(-range, range), random.Uniform(-range, range),
            random.Uniform(-range, range)};
}

// Each field takes its draws in this order, and that order is part of the pinned hashes. Plain
// Chance(8) flags are set one time in eight, while the negated ones, such as eligibilityTest1, are
// cleared one time in eight.
sim::ActorDesc RandomActor(Random& random, int index) {
    sim::ActorDesc desc;
    desc.name = "actor" + std::to_string(index);
    desc.position = random.Chance(6) ? AwkwardVector(random, 4000) : PlainVector(random, 4000);
    // Seven times in eight the type code is 0x3E; otherwise it is any byte.
    desc.typeCode = random.Chance(8) ? static_cast<std::uint8_t>(random.Below(256)) : 0x3E;
    desc.exclusionTest = random.Chance(8);
    desc.scanExclusionTest = random.Chance(8);
    desc.exclusionFlag = random.Chance(8);
    desc.eligibilityTest1 = !random.Chance(8);
    desc.eligibilityTest2 = !random.Chance(8);
    if (random.Chance(10)) {
        desc.aimNodeName = "NPC Head [Head]";
    }
    desc.aimNodeHeight = random.Chance(10) ? 0.0f : random.Uniform(0, 200);
    desc.hasSceneNode = !random.Chance(12);
    desc.hasAimNode = !random.Chance(12);
    desc.hasAimEntry = !random.Chance(12);
    desc.nullAimLink = random.Chance(16);
    desc.nullAimLinkNext = random.Chance(16);
    desc.nullNameHolder = random.Chance(16);
    desc.inActorList = !random.Chance(10);
    return desc;
}

sim::SpellDesc RandomSpell(Random& random, std::uint32_t formId) {
    sim::SpellDesc desc;
    desc.formId = formId;
    desc.isSpell = !random.Chance(6);
    desc.registered = !random.Chance(8);
    desc.nullFirstLink = random.Chance(10);
    desc.nullSecondLink = random.Chance(10);
    // Three times in four both requiredByte and requiredField are 1; otherwise each is a small
    // value that may still be 1.
    desc.requiredByte = random.Chance(4) ? static_cast<std::uint8_t>(random.Below(4)) : 1;
    desc.requiredField = random.Chance(4) ? static_cast<std::uint32_t>(random.Below(3)) : 1;
    return desc;
}

float ControlValue(Random& random) {
    static constexpr float kValues[] = {0.0f,       -0.0f,      1.0f, 0.5f,  2.0f,
                                        2.0000002f, 1.9999999f, 3.0f, -1.0f, 1e-40f};
    // Returns NaN one time in eight and infinity one time in eight. Otherwise it returns one of
    // the ten listed values, among them 2.0f and its nearest floats on either side.
    switch (random.Below(8)) {
    case 0:
        return std::numeric_limits<float>::quiet_NaN();
    case 1:
        return std::numeric_limits<float>::infinity();
    default:
        return kValues[random.Below(std::size(kValues))];
    }
}

class WorldPlayer {
public:
    WorldPlayer(std::uint64_t seed, TraceStream& stream)
        : random_(seed), stream_(stream), game_(sim::Game::Instance()) {}

    void Play() {
        game_.Reset();
        BuildWorld();
        {
            // The rig lives only in this block, so the log read below is complete.
            sim::PluginRig rig;
            if (random_.Chance(3)) {
                rig.LoadCompanion();
                // The companion is loaded in one world in three, and its first target is null one
                // time in three.
                rig.SetCompanionTarget(random_.Chance(3) ? nullptr : RandomReference());
            }
            Start(rig);
            game_.SetPhysics(false); // the projectiles' bytes are then the plug-in's alone
            // 30 plus a draw below 30 gives between 30 and 59 events.
            const std::size_t events = 30 + random_.Below(30);
            for (std::size_t i = 0; i < events; ++i) {
                PlayEvent(rig);
                Flush();
            }
        } // unloaded: the log is closed
        stream_.Text("log");
        stream_.Text(stream_.NamePointersIn(logs_.Read().value_or("<no log>")));
        stream_.EndLine();
        game_.Reset(); // the tables would still lead into the unloaded module
    }

private:
    void BuildWorld() {
        game_.Player().SetPosition(random_.Chance(8) ? AwkwardVector(random_, 1000)
                                                     : PlainVector(random_, 1000));
        const std::size_t actors = random_.Below(12);
        for (std::size_t i = 0; i < actors; ++i) {
            game_.AddActor(RandomActor(random_, static_cast<int>(i)));
        }
        if (random_.Chance(4)) {
            // In one world in four the actor list gets a handle that leads nowhere, one registered
            // for null, and a copy of one of its entries, so the plug-in meets each kind.
            std::vector<std::uint32_t> handles = game_.ActorListHandles();
            handles.push_back(0xDEAD);                        // leads nowhere
            handles.push_back(game_.RegisterHandle(nullptr)); // leads to null
            if (!handles.empty()) {
                handles.push_back(handles[random_.Below(handles.size())]); // twice
            }
            game_.SetActorListHandles(handles);
        }
        if (random_.Chance(6)) {
            // In one world in six a random 32-bit handle is marked as skipped.
            game_.SetSkippedHandle(static_cast<std::uint32_t>(random_.Next()));
        }
        const std::size_t spells = random_.Below(5);
        for (std::size_t i = 0; i < spells; ++i) {
            // Spell ids are 0x11 apart, starting from 0x00012FCD, so the third spell (i = 2) gets
            // 0x00012FEF. They are kept for RandomFormId.
            spellIds_.push_back(0x00012FCD + static_cast<std::uint32_t>(i) * 0x11);
            game_.AddSpell(RandomSpell(random_, spellIds_.back()));
        }
    }

    // Start-up step by step, each step now and then as the game would not make it.
    void Start(sim::PluginRig& rig) {
        // One start in twelve reports a runtime other than the supported one.
        const std::uint32_t version = random_.Chance(12) ? 0x01050271 : sim::Host::kRuntime1_5_39;
        const sim::QueryResult query = rig.Query(version);
        stream_.Text("query");
        stream_.Integer(query.accepted);
        stream_.Integer(query.descriptorVersion);
        stream_.Text(query.name);
        stream_.Integer(query.pluginVersion);
        stream_.Integer(query.descriptorBytes4To7);
        const bool loaded = rig.Load(!random_.Chance(12));
        stream_.Integer(loaded);
        stream_.EndLine();
        if (random_.Chance(10)) {
            // One start in ten, a stray message of type 0 to 9 arrives before the input-loaded
            // one.
            rig.Deliver(static_cast<std::uint32_t>(random_.Below(10)));
        }
        rig.DeliverInputLoaded();
        if (random_.Chance(10)) {
            // One start in ten, the input-loaded message comes twice.
            rig.DeliverInputLoaded();
        }
        // Start-up's game calls are flushed here, before any event, so they get lines of their
        // own.
        Flush();
    }

    void* RandomReference() {
        const auto& actors = game_.Actors();
        return actors[random_.Below(actors.size())]->Reference();
    }

    sim::Actor& RandomActorOfWorld() {
        const auto& actors = game_.Actors();
        return *actors[random_.Below(actors.size())];
    }

    std::uint32_t RandomFormId() {
        // With no spells, or one time in five, this returns any 32-bit id, which can match none of
        // the spells. Otherwise it returns one of the ids BuildWorld added.
        if (spellIds_.empty() || random_.Chance(5)) {
            return static_cast<std::uint32_t>(random_.Next());
        }
        return spellIds_[random_.Below(spellIds_.size())];
    }

    sim::Vec3 Direction() {
        // Straight up and straight down come one time in ten each, and an awkward vector one time
        // in ten. Otherwise the result is a plain vector within ±1, and no direction is
        // normalised.
        switch (random_.Below(10)) {
        case 0:
            return {0.0f, 0.0f, 1.0f}; // straight up
        case 1:
            return {0.0f, 0.0f, -1.0f};
        case 2:
            return AwkwardVector(random_, 1);
        default:
            return PlainVector(random_, 1);
        }
    }

    // One time in eight the speed is awkward, so it can be negative, NaN or infinite; otherwise it
    // is uniform in [0, 5000).
    float Speed() { return random_.Chance(8) ? Awkward(random_, 5000) : random_.Uniform(0, 5000); }

    // A projectile placed where steering meets its edge cases: at an actor's aim point, straight
    // below or above it, or anywhere.
    sim::ProjectileDesc RandomProjectile() {
        sim::ProjectileDesc desc;
        // Arrow and missile are equally likely. The aim point belongs to one random actor, so the
        // cases below are measured against a real target.
        desc.projectileClass =
            random_.Chance(2) ? sim::ProjectileClass::Arrow : sim::ProjectileClass::Missile;
        const sim::Vec3 aim = RandomActorOfWorld().AimPoint();
        switch (random_.Below(6)) {
        case 0:
            desc.position = aim; // zero distance
            break;
        case 1:
            desc.position = {aim.x, aim.y, aim.z - random_.Uniform(1, 500)}; // straight up
            break;
        case 2:
            desc.position = {aim.x, aim.y, aim.z + random_.Uniform(1, 500)}; // straight down
            break;
        case 3:
            desc.position = {aim.x + 1e-6f, aim.y, aim.z}; // tiny distance
            break;
        default:
            desc.position = AwkwardVector(random_, 4000);
        }
        desc.velocity =
            random_.Chance(4) ? AwkwardVector(random_, 5000) : PlainVector(random_, 5000);
        // One time in six the kind is a random 32-bit value instead of 0x100000, and one time in
        // eight the projectile has no scene node.
        desc.kind = random_.Chance(6) ? static_cast<std::uint32_t>(random_.Next()) : 0x100000;
        desc.hasSceneNode = !random_.Chance(8);
        return desc;
    }

    void PlayEvent(sim::PluginRig& rig) {
        // All thirteen cases are equally likely. Updates take three of them and controls two, so
        // those events come most often.
        switch (random_.Below(13)) {
        case 0: {
            const sim::Vec3 direction = Direction();
            const float speed = Speed();
            // Each event's inputs are written before the game acts on them, and the sink results
            // after.
            stream_.Text("shoot");
            Vector(direction);
            stream_.Float(speed);
            game_.ShootArrow(direction, speed);
            SinkResults();
            break;
        }
        case 1: {
            sim::Actor& caster = RandomActorOfWorld();
            const std::uint32_t formId = RandomFormId();
            const sim::Vec3 direction = Direction();
            const float speed = Speed();
            stream_.Text("cast-missile");
            stream_.Pointer(reinterpret_cast<std::uintptr_t>(caster.Reference()));
            stream_.Integer(formId);
            Vector(direction);
            stream_.Float(speed);
            game_.CastSpellMissile(caster, formId, direction, speed);
            SinkResults();
            break;
        }
        case 2: {
            void* caster = random_.Chance(6) ? nullptr : RandomReference();
            const std::uint32_t formId = RandomFormId();
            stream_.Text("cast");
            stream_.Pointer(reinterpret_cast<std::uintptr_t>(caster));
            stream_.Integer(formId);
            game_.CastSpell(caster, formId);
            SinkResults();
            break;
        }
        case 3:
        case 4: {
            const float press = ControlValue(random_);
            const float hold = ControlValue(random_);
            stream_.Text("control");
            stream_.Float(press);
            stream_.Float(hold);
            stream_.Integer(game_.SendControl(press, hold));
            break;
        }
        case 5: {
            const sim::ProjectileDesc desc = RandomProjectile();
            stream_.Text("spawn");
            stream_.Integer(static_cast<std::uint64_t>(desc.projectileClass));
            Vector(desc.position);
            Vector(desc.velocity);
            stream_.Integer(desc.kind);
            stream_.Integer(desc.hasSceneNode);
            game_.SpawnProjectile(desc);
            break;
        }
        case 6:
        case 7:
        case 8: {
            const auto& projectiles = game_.Projectiles();
            // With no projectile here, or no companion in case 10, the event returns without
            // writing anything or ending a line, but its draw is already spent.
            if (projectiles.empty()) {
                return;
            }
            sim::Projectile& projectile = *projectiles[random_.Below(projectiles.size())];
            const std::uint64_t value = random_.Next();
            stream_.Text("update");
            stream_.Integer(static_cast<std::uint64_t>(projectile.Id()));
            stream_.Integer(value);
            stream_.Integer(game_.UpdateProjectile(projectile, value));
            break;
        }
        case 9: {
            sim::Actor& actor = RandomActorOfWorld();
            const sim::Vec3 position =
                random_.Chance(4) ? AwkwardVector(random_, 4000) : PlainVector(random_, 4000);
            stream_.Text("move");
            stream_.Pointer(reinterpret_cast<std::uintptr_t>(actor.Reference()));
            Vector(position);
            actor.SetPosition(position);
            break;
        }
        case 10: {
            if (!rig.CompanionModule().Loaded()) {
                return;
            }
            void* target = random_.Chance(4) ? nullptr : RandomReference();
            stream_.Text("companion");
            stream_.Pointer(reinterpret_cast<std::uintptr_t>(target));
            rig.SetCompanionTarget(target);
            break;
        }
        case 11: {
            stream_.Text("bow-shot-event null");
            game_.DispatchBowShotEvent(nullptr);
            SinkResults();
            break;
        }
        case 12: {
            stream_.Text("step");
            game_.Step();
            break;
        }
        }
        stream_.EndLine();
    }

    void Vector(sim::Vec3 v) {
        stream_.Float(v.x);
        stream_.Float(v.y);
        stream_.Float(v.z);
    }

    void SinkResults() {
        stream_.Text("sinks");
        for (const std::uint32_t result : game_.LastSinkResults()) {
            stream_.Integer(result);
        }
    }

    // The game's calls and notifications since the last flush, and every projectile's bytes.
    void Flush() {
        // Each call becomes one line with its name and arguments. Clearing the calls afterwards
        // puts each call into exactly one flush.
        for (const sim::GameCall& call : game_.Calls()) {
            stream_.Text(sim::GameFnName(call.fn));
            const std::size_t count = sim::GameFnArgumentCount(call.fn);
            for (std::size_t i = 0; i < call.args.size(); ++i) {
                // Past its arguments a call holds zeros, written as the type of its last one (as
                // the pinned hashes were made); anything else there is an argument its row lacks.
                if (i >= count) {
                    EXPECT_EQ(call.args[i], 0u) << sim::GameFnName(call.fn) << " argument " << i;
                }
                // Addresses and integers are written differently. With count 2 and four arguments,
                // arguments 2 and 3 must be zero and are written the way argument 1 is. With count
                // 0, every slot is written as an integer.
                if (count > 0 && sim::GameFnArgumentIsAddress(call.fn, std::min(i, count - 1))) {
                    stream_.Pointer(call.args[i]);
                } else {
                    stream_.Integer(call.args[i]);
                }
            }
            stream_.EndLine();
        }
        game_.ClearCalls();
        for (const std::string& text : game_.Notifications()) {
            stream_.Text("notification");
            stream_.Text(text);
            stream_.EndLine();
        }
        game_.ClearNotifications();
        // Every live projectile is dumped at every flush, changed or not, so a stray write shows
        // at the next event.
        for (const sim::Projectile* projectile : game_.Projectiles()) {
            // The first eight bytes hold the table pointer, which no one writes.
            stream_.Text("projectile");
            stream_.Bytes(static_cast<const std::byte*>(projectile->Object()) + 8,
                          sim::layout::projectile::kSize - 8);
            if (const void* node = projectile->SceneNode()) {
                stream_.Text("node");
                stream_.Bytes(static_cast<const std::byte*>(node) + 8,
                              sim::layout::scene_node::kSize - 8);
            }
            stream_.EndLine();
        }
    }

    Random random_;
    TraceStream& stream_;
    sim::Game& game_;
    test::LogFolder logs_;
    // The spell ids BuildWorld added, in order, for RandomFormId to choose from.
    std::vector<std::uint32_t> spellIds_;
};

} // namespace

void PlayRandomWorld(std::uint64_t seed, TraceStream& stream) {
    // Each seed gets a fresh player. Only the game singleton carries over, and Play resets it at
    // both ends.
    WorldPlayer(seed, stream).Play();
}

} // namespace trace
