#pragma once
// The report of a played scenario: what the plug-in logged, whom each shot or cast chose and why
// every other actor was passed over, where each projectile went, what the toggle showed, and what
// came of each actor. Built from the playback alone, in time linear in what was played; the same
// scenario gives the same report. It reads what the game recorded and keeps no copy of the
// plug-in's rules. The text, the JSON, the CSV and the pictures only present it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/play/playback.h"

namespace sandbox {

// How a shot or cast came to its target.
enum class Selection {
    Nearest,   // the actor-list scan chose
    Companion, // the companion's lock-on target, taken without a scan
    Unchanged, // the event chose nothing; the earlier target stays
};

// How many columns a name takes at most wherever the report or a picture shows it: an actor's or a
// spell's, and the scenario's in a title. A longer name is cut and ends with "…"; the JSON keeps
// every name whole.
inline constexpr std::size_t kNameColumns = 32; // fits Report::nameColumns
inline constexpr std::size_t kTitleColumns = 80;

struct ShotReport {
    int number = 0; // 1-based, in time order
    double time = 0.0;
    std::string what; // "bow shot", "cast of firebolt", "cast of ward by mage"
    std::optional<int> projectile;
    Selection selection = Selection::Unchanged;
    std::optional<std::size_t> target; // the target after the event, as an index in the actors
    std::string reason;                // one sentence: how the target came about
    std::string brief;                 // the same in a few words, for the picture
    const ShotRecord* record = nullptr;
    double chosenDistance = 0.0; // Nearest with a target: how far the chosen one was
    std::string tieVerdict;      // the verdict of a candidate as near as the chosen one
};

// Consecutive updates that the plug-in steered at one target.
struct SteeredRun {
    std::optional<std::size_t> target; // index in the actors; none when the game saw none
    int updates = 0;
    double startTime = 0.0; // when the first of them began
    double endTime = 0.0;   // when the last of them ended (at the hit, for a hit)
};

enum class Flight { Hit, Gone, Flying };

struct ProjectileReport {
    int id = 0;
    std::string projectileClass; // "arrow" or "missile"
    int shot = 0;                // the shot or cast that launched it, 1-based
    double launchTime = 0.0;
    Flight flight = Flight::Flying;
    std::optional<std::size_t> hitActor; // index in the actors
    double endTime = 0.0;                // time of the hit, of its going, or the scenario's end
    int updates = 0;
    std::string outcome;             // one phrase: "hit wolf at 0.683 s after 23 updates"
    std::vector<SteeredRun> steered; // consecutive steered updates by target
    int straightUpdates = 0;         // updates the plug-in left alone
    bool Hit() const { return flight == Flight::Hit; }
};

enum class ActorOutcome {
    Hit,        // a projectile hit it
    Targeted,   // a shot chose it or a projectile was steered at it, and nothing hit it
    PassedOver, // neither
};

// What came of one actor over the whole scenario.
struct ActorReport {
    ActorOutcome outcome = ActorOutcome::PassedOver;
    int hits = 0;           // projectiles that hit it
    int chosen = 0;         // shots and casts after which it was the target
    int steeredUpdates = 0; // updates steered at it
    std::string note;       // the first verdict of a scan that did not choose it
};

// A timeline event whose time fell between steps: it ran before the nearest one.
struct SnappedEvent {
    std::size_t source = 0; // index in the scenario's timeline
    double at = 0.0;
    double playedAt = 0.0;
    std::string text; // "timeline[3] at 0.51 s played at 0.517 s, the nearest step"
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
    std::vector<std::pair<std::size_t, int>> hitsByActor; // actor and hits, in order of name
    std::string text;                                     // the same in one line
};

struct Report {
    const Playback* playback = nullptr;
    std::vector<std::string> names;        // each actor's as shown, as the playback's actors
    std::vector<std::uint8_t> nameColumns; // the columns each of those takes
    std::vector<SnappedEvent> snapped;
    std::vector<ShotReport> shots;
    std::vector<ProjectileReport> projectiles;
    std::vector<ActorReport> actors; // as the playback's actors, the player first
    Summary summary;

    const Scenario& scenario() const { return playback->scenario; }
    // An actor's name as the report and the pictures show it: printable (Printable), in at most
    // kNameColumns columns.
    const std::string& Name(std::size_t actor) const { return names[actor]; }
    std::size_t NameColumns(std::size_t actor) const { return nameColumns[actor]; }
    // Its name exactly as the scenario gave it: for the JSON.
    const std::string& ExactName(std::size_t actor) const { return playback->Name(actor); }
};

// `playback` must outlive the report.
Report BuildReport(const Playback& playback);

// A candidate of a shot's scan as the report names it: the actor, or its handle when it leads to
// no actor; and its verdict: "chosen", "farther", a tie, or the first check it failed.
std::string CandidateName(const Report& report, const Candidate& candidate);
const std::string& CandidateVerdict(const Report& report, const ShotReport& shot,
                                    const Candidate& candidate);

// The names the JSON report and the replay page give: "hit", "gone", "flying"; "hit", "targeted",
// "passed over"; "nearest", "companion", "unchanged".
const char* FlightName(Flight flight);
const char* OutcomeName(ActorOutcome outcome);
const char* SelectionName(Selection selection);

} // namespace sandbox
