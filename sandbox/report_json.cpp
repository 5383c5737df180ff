/*
 * Turns the report into a JSON document held in a string. Small values are built as ordered_json
 * trees and dumped. The top-level object and each shot object are written key by key through
 * ObjectWriter, which re-indents each dumped value to its depth and writes the candidate and actor
 * arrays one compact element per line. Times and distances are rounded to six decimals, actor
 * index 0 is left out, and any bytes that are not UTF-8 are replaced rather than failing the dump.
 */
#include "sandbox/report_json.h"

#include <cmath>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace sandbox {
namespace {

// Keys stay in the order written, which is the order a reader expects.
using json = nlohmann::ordered_json;

// Times and distances to the microunit: enough to compare, and stable to read.
double Round(double value) {
    // For example, 0.1234567 becomes 0.123457.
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
    // An empty optional becomes null, so the key is always present.
    return value ? json(*value) : json(nullptr);
}

// An indent of -1 dumps the value on one line; an indent of 2 spreads objects over several lines.
std::string Dump(const json& value, int indent = 2) {
    // Whatever the plug-in printed, the document stays UTF-8: bytes that are not become U+FFFD.
    return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

// Writes an object field by field, so that the large arrays (a shot's candidates, one per listed
// actor) go straight into the text instead of into a document tree many times their size.
class ObjectWriter {
public:
    // The opening brace is written at construction, and Close must be called after the last field
    // to write the matching one; keys sit at (level + 1) * 2 spaces.
    ObjectWriter(std::string& out, int level) : out_(out), level_(level) { out_ += "{"; }
    void Field(const std::string& key, const json& value) {
        Key(key);
        // The value is dumped as if it started at column 0; each line break then gets (level + 1)
        // * 2 extra spaces, so the value's inner lines and closing bracket line up under its key.
        std::string text = Dump(value);
        const std::string indent =
            "\n" + std::string(static_cast<std::size_t>(level_ + 1) * 2, ' ');
        // The search resumes after the inserted indent, so the line break just written is not
        // found again.
        for (std::size_t at = text.find('\n'); at != std::string::npos;
             at = text.find('\n', at + indent.size())) {
            text.replace(at, 1, indent);
        }
        out_ += text;
    }
    // An array written one compact element per line.
    template <class Range, class Fn>
    void Lines(const std::string& key, const Range& items, Fn&& element) {
        Key(key);
        // An empty array stays on the key's line as [].
        if (items.empty()) {
            out_ += "[]";
            return;
        }
        // Elements sit one level deeper than the key, and the closing bracket returns to the key's
        // indent.
        const std::string indent(static_cast<std::size_t>(level_ + 2) * 2, ' ');
        out_ += "[";
        bool first = true;
        for (const auto& item : items) {
            out_ += (first ? "\n" : ",\n") + indent + Dump(element(item), -1);
            first = false;
        }
        out_ += "\n" + std::string(static_cast<std::size_t>(level_ + 1) * 2, ' ') + "]";
    }
    void Close() { out_ += "\n" + std::string(static_cast<std::size_t>(level_) * 2, ' ') + "}"; }

private:
    // The first key follows the opening brace on a new line; each later key needs a comma first.
    void Key(const std::string& key) {
        out_ += (first_ ? "\n" : ",\n") +
                std::string(static_cast<std::size_t>(level_ + 1) * 2, ' ') + Dump(json(key)) + ": ";
        first_ = false;
    }
    std::string& out_;
    int level_;
    bool first_ = true;
};

json SummaryJson(const Summary& sum) {
    // ordered_json keeps the entries in the order of sum.hitsByActor; a key seen twice keeps its
    // first place but takes the last count.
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
    json snapped = json::array();
    for (const SnappedEvent& event : report.snapped) {
        snapped.push_back({{"event", event.source},
                           {"at", Round(event.at)},
                           {"playedAt", Round(event.playedAt)},
                           {"text", event.text}});
    }
    std::string out;
    // The shots are written by hand between Field calls: the leading comma and two-space indent
    // copy what Key would write, and the comma is right only because fields were written before
    // it.
    ObjectWriter document(out, 0);
    document.Field("scenario", report.scenario);
    document.Field("description", report.description);
    document.Field("duration", report.duration);
    document.Field("timeStep", report.timeStep);
    document.Field("log", Timed(report.log));
    document.Field("snapped", snapped);
    // "shots": written shot by shot.
    out += ",\n  \"shots\": [";
    for (std::size_t i = 0; i < report.shots.size(); ++i) {
        const ShotReport& shot = report.shots[i];
        // Each shot object opens on its own line at four spaces; at level 2 its keys sit at six
        // spaces and its closing brace at four.
        out += (i == 0 ? "\n    " : ",\n    ");
        ObjectWriter object(out, 2);
        object.Field("number", shot.number);
        object.Field("time", Round(shot.time));
        object.Field("what", shot.what);
        object.Field("projectile", OrNull(shot.projectile));
        object.Field("selection", SelectionName(shot.selection));
        object.Field("target", OrNull(shot.target));
        object.Field("reason", shot.reason);
        // One line is written per candidate, and an absent distance becomes null.
        object.Lines("candidates", shot.candidates, [](const CandidateLine& c) {
            return json{{"name", c.name},
                        {"verdict", c.verdict},
                        {"distance", c.distance ? json(Round(*c.distance)) : json()}};
        });
        object.Close();
    }
    // With no shots this gives [] on the key's line, as Lines does for an empty array.
    out += report.shots.empty() ? "]" : "\n  ]";
    document.Field("projectiles", projectiles);
    document.Field("notifications", Timed(report.notifications));
    const std::span<const ActorReport> actors(report.actors);
    // An empty list stays empty, since subspan(1) needs at least one element; otherwise the actor
    // at index 0 is skipped.
    document.Lines("actors", actors.empty() ? actors : actors.subspan(1), [](const ActorReport& a) {
        return json{{"name", a.name},
                    {"outcome", OutcomeName(a.outcome)},
                    {"hits", a.hits},
                    {"chosen", a.chosen},
                    {"steeredUpdates", a.steeredUpdates},
                    {"note", a.note.empty() ? json() : json(a.note)}};
    });
    document.Field("summary", SummaryJson(report.summary));
    document.Close();
    return out + "\n";
}

} // namespace sandbox
