#pragma once
// The report of a played scenario: what the plug-in logged, whom each shot or cast chose and why
// every other actor was passed over, where each projectile went, and what the toggle showed.
// Built from the playback alone; the same scenario gives the same report.

#include <optional>
#include <string>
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
    std::string name;               // the actor, or the handle when it leads to no actor
    std::string verdict;            // "chosen", "farther", or the first check that failed
    std::optional<double> distance; // from the player, at the time of the shot
};

struct ShotReport {
    int number = 0; // 1-based, in time order
    double time = 0.0;
    std::string what; // "bow shot", "cast of firebolt", "cast of ward by mage"
    std::optional<int> projectile;
    Selection selection = Selection::Unchanged;
    std::optional<std::string> target; // the target after the event
    std::string reason;                // one sentence: how the target came about
    std::string brief;                 // the same in a few words, for the picture
    std::vector<CandidateLine> candidates;
};

struct SteeredRun {
    std::string target;
    int updates = 0;
};

struct ProjectileReport {
    int id = 0;
    std::string kind; // "arrow" or "missile"
    int shot = 0;     // the shot or cast that launched it
    double launchTime = 0.0;
    bool hit = false;
    std::optional<std::string> hitActor;
    double endTime = 0.0; // time of the hit, of expiry, or the scenario's end
    int updates = 0;
    std::string outcome;             // one phrase: "hit wolf at 0.683 s after 23 updates"
    std::vector<SteeredRun> steered; // consecutive steered updates by target
    int straightUpdates = 0;         // updates the plug-in left alone
};

struct Report {
    std::string scenario;
    std::string description;
    double duration = 0.0;
    double timeStep = 0.0;
    std::vector<TimedText> log;
    std::vector<ShotReport> shots;
    std::vector<ProjectileReport> projectiles;
    std::vector<TimedText> notifications;
    std::string summary;
};

Report BuildReport(const Playback& playback);

} // namespace sandbox
