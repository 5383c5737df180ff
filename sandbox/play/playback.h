#pragma once
// What a played scenario left behind: the world, each shot or cast with what the game saw the
// plug-in decide while it was dispatched, each projectile's flight update by update, the plug-in's
// log and the game's notifications. Everything here was formed when it happened, from the game's
// own records (sim/game.h): the raw game calls behind a shot are let go once its verdicts are
// formed, so what is kept grows with what the report shows, not with the game's calls.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sandbox/play/plugin_session.h"
#include "sandbox/play/scan_verdicts.h"
#include "sandbox/scenario/scenario.h"
#include "sim/game.h"

namespace sandbox {

struct ActorRecord {
    std::uint32_t handle = 0;
    sim::Vec3 start{}; // where it stood at the start and at the end: actors walk in straight lines
    sim::Vec3 end{};
};

// Which of the plug-in's two shot sinks a shot's event reaches: a bow shot's or a spell cast's.
enum class ShotSink : std::uint8_t { BowShot, SpellCast };

// How far the spell-cast sink went with a cast, as its calls to the game showed.
enum class CastReach : std::uint8_t {
    NotLookedUp, // it asked the game nothing: the caster was not the player
    NoForm,      // the form id led to no form
    NotASpell,   // the form was not a spell
    Spell,       // the game gave it the spell; what it read of the spell's data, no call shows
};

// One listed handle as the scan left it, in list order.
struct Candidate {
    double distance = 0.0;   // from the player at the time of the shot, when `measured`
    std::uint32_t actor = 0; // index in Playback::actors when `isActor`, else the handle itself
    Verdict verdict = Verdict::NotLookedUp;
    bool isActor = false;
    bool measured = false;
};

struct ShotRecord {
    std::size_t source = 0; // index in the scenario's timeline
    double time = 0.0;
    ShotSink sink = ShotSink::BowShot;
    std::size_t spell = 0;                      // SpellCast: index in the scenario's spells
    std::size_t caster = 0;                     // index in Playback::actors; 0 is the player
    std::optional<int> projectile;              // id of the projectile it launched
    bool sinkAttached = false;                  // the plug-in had attached that sink
    bool homingOff = false;                     // as the notifications so far left it
    std::optional<std::size_t> companionTarget; // the actor the companion held, if any
    CastReach castReach = CastReach::NotLookedUp;
    std::vector<Candidate> candidates; // the scan's verdicts, when the plug-in scanned
    // Whom the plug-in would steer at right after the event, as the game's probe found it.
    std::optional<std::size_t> steersAt;
};

// One update of a projectile: where it was after it, and what the plug-in did in it.
struct FlightPoint {
    sim::Vec3 position{};
    sim::Vec3 velocity{};
    std::int32_t target = -1; // index in Playback::actors of the actor consulted, or -1
    bool steered = false;
};

struct FlightRecord {
    int id = 0;
    sim::ProjectileClass projectileClass = sim::ProjectileClass::Arrow;
    std::size_t shot = 0; // index in Playback::shots
    sim::Vec3 launch{};
    std::size_t firstStep = 0; // index in Playback::stepTimes of its first update
    std::vector<FlightPoint> track;
    sim::ProjectileState state = sim::ProjectileState::Flying;
    std::optional<std::size_t> hitActor;
    double hitTime = 0.0;
    sim::Vec3 hitActorPosition{}; // where the actor it hit stood at the time of the hit
};

// A timeline event as it was played: events run before the step nearest to their time.
struct PlayedEvent {
    std::size_t source = 0; // index in the scenario's timeline
    double at = 0.0;        // the time the scenario gave
    double playedAt = 0.0;  // the time of the step it ran before
};

struct TimedText {
    double time = 0.0;
    std::string text;
};

// A notification the game showed, and where it left homing: each one the toggle shows switches it.
struct Notification : TimedText {
    bool homingOff = false; // homing is off from this notification on
};

struct Playback {
    Scenario scenario;
    sim::ActorDesc player;           // the player, as the game made it
    std::vector<ActorRecord> actors; // the player first, then the scenario's actors in order
    std::vector<double> stepTimes;   // the game time at which each step began
    std::vector<ShotRecord> shots;
    std::vector<FlightRecord> projectiles;   // in launch order
    std::vector<TimedText> log;              // the plug-in's log lines, addresses named
    std::vector<Notification> notifications; // what the game showed on screen, as it showed it
    std::vector<PlayedEvent> events;         // the timeline as played, in the order played

    // An actor as the scenario describes it (the player as the game made it), and its name.
    const sim::ActorDesc& Desc(std::size_t actor) const {
        return actor == 0 ? player : scenario.actors[actor - 1];
    }
    const std::string& Name(std::size_t actor) const { return Desc(actor).name; }
    const SpellSetup& Spell(const ShotRecord& shot) const { return scenario.spells[shot.spell]; }

    // When update `u` of a flight began, and when it ended (its position holds from then on).
    double UpdateBegins(const FlightRecord& flight, std::size_t u) const;
    double UpdateEnds(const FlightRecord& flight, std::size_t u) const;
    double LaunchTime(const FlightRecord& flight) const;
    // The flight a shot launched, if any.
    const FlightRecord* FlightOf(const ShotRecord& shot) const;
};

// Told how far the playback has come, from 0 to 1, once per step.
using PlaybackProgress = std::function<void(double fraction)>;

// Throws PluginError (plugin_session.h) when a module can't be used.
Playback Play(Scenario scenario, const Modules& modules, const PlaybackProgress& progress = {});

// The simulated world the last playback played in, let go: the playback holds all it took from
// it. Freeing a large world takes a moment, best spent while something else waits.
void ReleasePlayedWorld();

} // namespace sandbox
