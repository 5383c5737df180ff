#include "sandbox/report_json.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace sandbox {
namespace {

// Keys stay in the order written, which is the order a reader expects.
using json = nlohmann::ordered_json;

// Times and distances to the microunit: enough to compare, and stable to read.
double Round(double value) {
    return std::round(value * 1.0e6) / 1.0e6;
}

json Timed(const std::vector<TimedText>& lines) {
    json out = json::array();
    for (const TimedText& line : lines) {
        out.push_back({{"time", Round(line.time)}, {"text", line.text}});
    }
    return out;
}

const char* SelectionName(Selection selection) {
    switch (selection) {
    case Selection::Nearest:
        return "nearest";
    case Selection::Companion:
        return "companion";
    case Selection::Unchanged:
        return "unchanged";
    }
    return "?";
}

template <class T>
json OrNull(const std::optional<T>& value) {
    return value ? json(*value) : json(nullptr);
}

const char* FlightName(Flight flight) {
    switch (flight) {
    case Flight::Hit:
        return "hit";
    case Flight::Gone:
        return "gone";
    case Flight::Flying:
        return "flying";
    }
    return "?";
}

const char* OutcomeName(ActorOutcome outcome) {
    switch (outcome) {
    case ActorOutcome::Hit:
        return "hit";
    case ActorOutcome::Targeted:
        return "targeted";
    case ActorOutcome::PassedOver:
        return "passed over";
    }
    return "?";
}

json SummaryJson(const Summary& sum) {
    json hitsByActor = json::object();
    for (const auto& [name, count] : sum.hitsByActor) {
        hitsByActor[name] = count;
    }
    return {
        {"shots",
         {{"total", sum.shots},
          {"nearest", sum.chosenByScan},
          {"companion", sum.companionTargets},
          {"unchanged", sum.choseNothing}}},
        {"projectiles",
         {{"total", sum.projectiles},
          {"hit", sum.hit},
          {"gone", sum.gone},
          {"flying", sum.flying}}},
        {"actors",
         {{"hit", sum.actorsHit},
          {"targeted", sum.actorsTargeted},
          {"passed over", sum.actorsPassedOver}}},
        {"hitsByActor", hitsByActor},
        {"homing", {{"switchedOff", sum.homingSwitchedOff}, {"switchedOn", sum.homingSwitchedOn}}},
        {"text", sum.text}};
}

} // namespace

std::string ReportJson(const Report& report) {
    json shots = json::array();
    for (const ShotReport& shot : report.shots) {
        json candidates = json::array();
        for (const CandidateLine& c : shot.candidates) {
            candidates.push_back({{"name", c.name},
                                  {"verdict", c.verdict},
                                  {"distance", c.distance ? json(Round(*c.distance)) : json()}});
        }
        shots.push_back({{"number", shot.number},
                         {"time", Round(shot.time)},
                         {"what", shot.what},
                         {"projectile", OrNull(shot.projectile)},
                         {"selection", SelectionName(shot.selection)},
                         {"target", OrNull(shot.target)},
                         {"reason", shot.reason},
                         {"candidates", candidates}});
    }
    json projectiles = json::array();
    for (const ProjectileReport& p : report.projectiles) {
        json steered = json::array();
        for (const SteeredRun& run : p.steered) {
            steered.push_back({{"target", run.target},
                               {"updates", run.updates},
                               {"startTime", Round(run.startTime)},
                               {"endTime", Round(run.endTime)}});
        }
        projectiles.push_back({{"id", p.id},
                               {"kind", p.kind},
                               {"shot", p.shot},
                               {"launchTime", Round(p.launchTime)},
                               {"flight", FlightName(p.flight)},
                               {"hit", p.hit},
                               {"hitActor", OrNull(p.hitActor)},
                               {"endTime", Round(p.endTime)},
                               {"updates", p.updates},
                               {"steered", steered},
                               {"straightUpdates", p.straightUpdates},
                               {"outcome", p.outcome}});
    }
    json actors = json::array();
    for (std::size_t i = 1; i < report.actors.size(); ++i) {
        const ActorReport& a = report.actors[i];
        actors.push_back({{"name", a.name},
                          {"outcome", OutcomeName(a.outcome)},
                          {"hits", a.hits},
                          {"chosen", a.chosen},
                          {"steeredUpdates", a.steeredUpdates},
                          {"note", a.note.empty() ? json() : json(a.note)}});
    }
    json snapped = json::array();
    for (const SnappedEvent& event : report.snapped) {
        snapped.push_back({{"event", event.source},
                           {"at", Round(event.at)},
                           {"playedAt", Round(event.playedAt)},
                           {"text", event.text}});
    }
    const json document = {{"scenario", report.scenario},
                           {"description", report.description},
                           {"duration", report.duration},
                           {"timeStep", report.timeStep},
                           {"log", Timed(report.log)},
                           {"snapped", snapped},
                           {"shots", shots},
                           {"projectiles", projectiles},
                           {"notifications", Timed(report.notifications)},
                           {"actors", actors},
                           {"summary", SummaryJson(report.summary)}};
    // Whatever the plug-in printed, the document stays UTF-8: bytes that are not become U+FFFD.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

} // namespace sandbox
