#pragma once
// Plays a scenario: builds its world in the simulated game, loads the plug-in through the host
// double exactly as the game would, and drives the timeline update by update. The result is what
// the game saw, kept apart from the game so that the report and the pictures can read it later.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sandbox/scenario.h"
#include "sim/game.h"

namespace sandbox {

struct ActorTrace {
    std::string name;
    std::uint32_t handle = 0;
    std::uintptr_t reference = 0;
    sim::ActorDesc desc; // as the scenario gave it
    sim::Vec3 start{};   // position at the start and at the end; actors move in straight lines
    sim::Vec3 end{};
};

enum class ShotKind { Arrow, Cast };

// One bow shot or spell cast and the game's view around it.
struct ShotTrace {
    std::size_t source = 0; // index in the scenario's timeline
    double time = 0.0;
    ShotKind kind = ShotKind::Arrow;
    std::string spell;             // Cast: the spell's name
    std::size_t caster = 0;        // index in Playback::actors; 0 is the player
    std::optional<int> projectile; // id of the projectile it launched
    std::size_t callsBegin = 0;    // the game's calls while the event was dispatched
    std::size_t callsEnd = 0;
    std::vector<std::uint32_t> listHandles; // the actor list at the time
    std::vector<sim::Vec3> positions;       // every actor's position at the time
    bool sinkAttached = false;              // a sink of the plug-in was attached to the event
    bool homingOff = false;                 // as the toggle's last notification said
    bool companionLoaded = false;
    std::optional<std::size_t> companionTarget; // the actor the companion held, if any
};

struct ProjectileTrace {
    int id = 0;
    sim::ProjectileClass projectileClass = sim::ProjectileClass::Arrow;
    std::size_t shot = 0; // index in Playback::shots
    std::uintptr_t object = 0;
    sim::Vec3 launch{};
    double launchTime = 0.0;
    std::vector<sim::UpdateRecord> track;
    sim::ProjectileState state = sim::ProjectileState::Flying;
    std::optional<std::size_t> hitActor;
    double hitTime = 0.0;
    sim::Vec3 hitActorPosition{}; // where the actor it hit stood at the time of the hit
    int updates = 0;
};

// A timeline event as it was played: events run before the update nearest to their time.
struct PlayedEvent {
    std::size_t source = 0; // index in the scenario's timeline
    double at = 0.0;        // the time the scenario gave
    double playedAt = 0.0;  // the time of the update it ran before
};

struct TimedText {
    double time = 0.0;
    std::string text;
};

struct Playback {
    Scenario scenario;
    std::vector<ActorTrace> actors; // the player first, then the scenario's actors in order
    std::uint32_t skippedHandle = 0;
    std::vector<ShotTrace> shots;
    std::vector<ProjectileTrace> projectiles;
    std::vector<TimedText> log;           // the plug-in's log lines, addresses named
    std::vector<TimedText> notifications; // what the game showed on screen, as it showed it
    std::vector<sim::GameCall> calls;     // every game call the plug-in made
    std::vector<std::size_t> stepBegins;  // index in calls where each update step began
    std::vector<PlayedEvent> events;      // the timeline as played, in the order played

    // Index in actors, through hash maps: a world of many actors is looked up once per call.
    std::optional<std::size_t> ActorByReference(std::uintptr_t reference) const;
    std::optional<std::size_t> ActorByHandle(std::uint32_t handle) const;
    void IndexActors(); // after actors changed

private:
    std::unordered_map<std::uintptr_t, std::size_t> byReference_;
    std::unordered_map<std::uint32_t, std::size_t> byHandle_;
};

// Told how far the playback has come, from 0 to 1, once per update.
using PlaybackProgress = std::function<void(double fraction)>;

// Throws PluginError (plugin_session.h) when the module can't be used.
Playback Play(const Scenario& scenario, const std::string& pluginPath,
              const PlaybackProgress& progress = {});

} // namespace sandbox
