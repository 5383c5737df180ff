#pragma once
// The parts the report is built from, each in a file of its own. Used by report/ alone.

#include <vector>

#include "sandbox/report/report.h"

namespace sandbox {

// Whom each shot or cast chose and why (shot_reports.cpp).
std::vector<ShotReport> ReadShots(const Report& report);
// Passed every check at the chosen one's distance, but not chosen: the earlier in the list stays.
bool IsTie(const ShotReport& shot, const Candidate& candidate);

// Where each projectile went and how it was steered (flight_reports.cpp).
std::vector<ProjectileReport> ReadFlights(const Report& report);

// What came of each actor, from the shots and the flights (actor_outcomes.cpp).
std::vector<ActorReport> ReadActorOutcomes(const Report& report);

// The counts and the line that sums them up (summary.cpp).
Summary Summarise(const Report& report);

// A verdict in words; `actor` (may be null) is the actor it was given for (words.cpp).
const std::string& VerdictText(Verdict verdict, const sim::ActorDesc* actor);

} // namespace sandbox
