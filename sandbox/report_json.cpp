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
            steered.push_back({{"target", run.target}, {"updates", run.updates}});
        }
        projectiles.push_back({{"id", p.id},
                               {"kind", p.kind},
                               {"shot", p.shot},
                               {"launchTime", Round(p.launchTime)},
                               {"hit", p.hit},
                               {"hitActor", OrNull(p.hitActor)},
                               {"endTime", Round(p.endTime)},
                               {"updates", p.updates},
                               {"steered", steered},
                               {"straightUpdates", p.straightUpdates},
                               {"outcome", p.outcome}});
    }
    const json document = {
        {"scenario", report.scenario}, {"description", report.description},
        {"duration", report.duration}, {"timeStep", report.timeStep},
        {"log", Timed(report.log)},    {"shots", shots},
        {"projectiles", projectiles},  {"notifications", Timed(report.notifications)},
        {"summary", report.summary}};
    return document.dump(2) + "\n";
}

} // namespace sandbox
