#pragma once
// The report of a played scenario: what the plug-in logged, whom each shot or cast chose and why
// every other actor was passed over, where each projectile went, what the toggle showed, and what
// came of each actor. Built from the playback alone, in time linear in what was played; the same
// scenario gives the same report. The text, the JSON and the picture only present it.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/playback.h"

namespace sandbox {

// How a shot or cast came to its target.
enum class Selection {
    Nearest,   // the actor-list scan chose
    Companion, // the companion's lock-on target, taken without a scan
    Unchanged, // the event chose nothing; the earlier target stays
};

struct CandidateLine {
    std::string name;                 // the actor, or the handle when it leads to no actor
    std::optional<std::size_t> actor; // index in Playback::actors
    std::string verdict;              // "chosen", "farther", a tie, or the first check that failed
    std::optional<double> distance;   // from the player at the time of the shot, as the plug-in
                                      // measures it
};

struct ShotReport {
    int number = 0; // 1-based, in time order
    double time = 0.0;
    std::string what; // "bow shot", "cast of firebolt", "cast of ward by mage"
    std::optional<int> projectile;
    Selection selection = Selection::Unchanged;
    std::optional<std::string> target;      // the target after the event
    std::optional<std::size_t> targetActor; // the same, as an index in Playback::actors
    std::string reason;                     // one sentence: how the target came about
    std::string brief;                      // the same in a few words, for the picture
    std::vector<CandidateLine> candidates;
};

// Consecutive updates that the plug-in steered at one target.
struct SteeredRun {
    std::string target;
    int updates = 0;
    double startTime = 0.0; // when the first of them began
    double endTime = 0.0;   // when the last of them ended (at the hit, for a hit)
};

enum class Flight { Hit, Gone, Flying };

struct ProjectileReport {
    int id = 0;
    std::string kind; // "arrow" or "missile"
    int shot = 0;     // the shot or cast that launched it
    double launchTime = 0.0;
    Flight flight = Flight::Flying;
    bool hit = false;
    std::optional<std::string> hitActor;
    std::optional<std::size_t> hitActorIndex; // index in Playback::actors
    sim::Vec3 hitActorPosition{};             // where that actor stood when it was hit
    double endTime = 0.0;                     // time of the hit, of expiry, or the scenario's end
    int updates = 0;
    std::string outcome;             // one phrase: "hit wolf at 0.683 s after 23 updates"
    std::vector<SteeredRun> steered; // consecutive steered updates by target
    int straightUpdates = 0;         // updates the plug-in left alone
};

enum class ActorOutcome {
    Hit,        // a projectile hit it
    Targeted,   // a shot chose it or a projectile was steered at it, and nothing hit it
    PassedOver, // neither
};

// What came of one actor over the whole scenario.
struct ActorReport {
    std::string name;
    ActorOutcome outcome = ActorOutcome::PassedOver;
    int hits = 0;           // projectiles that hit it
    int chosen = 0;         // shots and casts after which it was the target
    int steeredUpdates = 0; // updates steered at it
    std::string note;       // the first verdict of a scan that did not choose it
};

// A timeline event whose time fell between updates: it ran before the nearest one.
struct SnappedEvent {
    std::size_t source = 0; // index in the scenario's timeline
    double at = 0.0;
    double playedAt = 0.0;
    std::string text; // "timeline[3] at 0.51 s played at 0.517 s, the nearest update"
};

struct Summary {
    int shots = 0;
    int chosenByScan = 0;
    int companionTargets = 0;
    int choseNothing = 0;
    int projectiles = 0;
    int hit = 0;
    int gone = 0;   // missed and retired
    int flying = 0; // missed, still flying at the end
    int homingSwitchedOff = 0;
    int homingSwitchedOn = 0;
    int actorsHit = 0;
    int actorsTargeted = 0;
    int actorsPassedOver = 0;
    std::vector<std::pair<std::string, int>> hitsByActor; // by name
    std::string text;                                     // the same in one line
};

struct Report {
    std::string scenario;
    std::string description;
    double duration = 0.0;
    double timeStep = 0.0;
    std::vector<TimedText> log;
    std::vector<SnappedEvent> snapped;
    std::vector<ShotReport> shots;
    std::vector<ProjectileReport> projectiles;
    std::vector<TimedText> notifications;
    std::vector<ActorReport> actors; // as Playback::actors, the player first
    Summary summary;
};

Report BuildReport(const Playback& playback);

// The names the JSON report and the replay page give: "hit", "gone", "flying"; "hit", "targeted",
// "passed over".
const char* FlightName(Flight flight);
const char* OutcomeName(ActorOutcome outcome);

// The distance from the player to an actor exactly as the plug-in's scan computes it: the
// differences in float, squared and summed in double.
double ScanDistance(sim::Vec3 player, sim::Vec3 actor);

} // namespace sandbox
