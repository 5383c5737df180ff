/*
 * Writes a built report as one JSON object through a JsonWriter onto a TextWriter. The order is
 * the scenario's header, the log, the snapped events, the shots with one line per scan candidate,
 * the projectiles, the notifications, every actor but the player, and the summary. Actors are
 * named by their exact names from the scenario, not the shortened names the text shows, and times
 * and distances are rounded to six decimals. Candidate lines make up the bulk of a large scan, so
 * they are assembled as raw text from names and verdicts that QuotedWords quotes once each. The
 * TextWriter is checkpointed after each candidate line and each actor.
 */
#include "sandbox/report/report_json.h"

#include <cmath>
#include <unordered_map>

#include "sandbox/common/json_writer.h"

namespace sandbox {
namespace {

// Times and distances to the microunit: enough to compare, and stable to read.
double Round(double value) {
    // Rounds to six decimals, so 0.68333333 becomes 0.683333 and the same scenario writes the same
    // digits.
    return std::round(value * 1.0e6) / 1.0e6;
}

// Each element is bound as a const TimedText&, so Line must be TimedText or derive from it.
template <class Line> // a TimedText
void Timed(JsonWriter& json, const std::vector<Line>& lines) {
    json.BeginArray();
    for (const TimedText& line : lines) {
        json.BeginObject();
        json.Member("time", Round(line.time));
        json.Member("text", line.text);
        json.EndObject();
    }
    json.EndArray();
}

// An absent actor is written as null, so the key is always present.
void NameOrNull(JsonWriter& json, const Report& report, const std::optional<std::size_t>& actor) {
    if (actor) {
        json.String(report.ExactName(*actor));
    } else {
        json.Null();
    }
}

// The texts that every candidate line repeats, each written as JSON once: a scan of many actors
// names the same actors and the same few verdicts over and over.
class QuotedWords {
public:
    // Starts with one empty slot per playback actor; each is filled the first time that actor
    // appears.
    explicit QuotedWords(const Report& report)
        : report_(report), names_(report.playback->actors.size()) {}

    const std::string& Name(const Candidate& c) {
        // Handles are not cached: handle_ is overwritten on every handle candidate, so the
        // returned reference holds only until the next call.
        if (!c.isActor) {
            handle_ = Quote(CandidateName(report_, c));
            return handle_;
        }
        std::string& quoted = names_[c.actor];
        if (quoted.empty()) {
            quoted = Quote(report_.ExactName(c.actor));
        }
        return quoted;
    }
    const std::string& Verdict(const ShotReport& shot, const Candidate& c) {
        const std::string& verdict = CandidateVerdict(report_, shot, c);
        // The cache is keyed by the address CandidateVerdict returns, so repeats of one verdict
        // object cost one pointer comparison with the previous candidate's verdict, and a map
        // lookup only when the verdict changes.
        if (&verdict != lastVerdict_) { // most candidates share their neighbour's verdict
            std::string& quoted = verdicts_[&verdict];
            if (quoted.empty()) {
                quoted = Quote(verdict);
            }
            lastVerdict_ = &verdict;
            lastQuoted_ = &quoted;
        }
        // The pointer stays valid because unordered_map keeps references to its elements across
        // later insertions and rehashes.
        return *lastQuoted_;
    }

private:
    const Report& report_;
    std::vector<std::string> names_; // by actor
    std::unordered_map<const std::string*, std::string> verdicts_;
    const std::string* lastVerdict_ = nullptr;
    const std::string* lastQuoted_ = nullptr;
    std::string handle_;
};

void Shots(JsonWriter& json, const Report& report, TextWriter& out) {
    QuotedWords words(report);
    json.BeginArray();
    for (const ShotReport& shot : report.shots) {
        json.BeginObject();
        json.Member("number", shot.number);
        json.Member("time", Round(shot.time));
        json.Member("what", shot.what);
        json.Key("projectile");
        // Writes the launched projectile's id, or null for an event that launched none.
        shot.projectile ? json.Integer(*shot.projectile) : json.Null();
        json.Member("selection", SelectionName(shot.selection));
        json.Key("target");
        NameOrNull(json, report, shot.target);
        json.Member("reason", shot.reason);
        json.Key("candidates");
        json.BeginArray();
        // Companion and Unchanged events ran no scan, so their candidates array stays empty.
        if (shot.selection == Selection::Nearest) {
            // One line each, of one shape: put together here, many times faster than member
            // by member, and laid out as a one-line object.
            std::string line;
            for (const Candidate& c : shot.record->candidates) {
                line = "{\"name\":";
                line += words.Name(c);
                line += ",\"verdict\":";
                line += words.Verdict(shot, c);
                line += ",\"distance\":";
                // A candidate the scan did not measure gets a null distance rather than a number.
                if (c.measured) {
                    AppendJsonNumber(line, Round(c.distance));
                } else {
                    line += "null";
                }
                line += '}';
                // The line is already complete JSON, and the writer takes it as written.
                json.Written(line);
                out.Checkpoint();
            }
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

void Projectiles(JsonWriter& json, const Report& report) {
    json.BeginArray();
    for (const ProjectileReport& p : report.projectiles) {
        json.BeginObject();
        json.Member("id", p.id);
        json.Member("kind", p.projectileClass); // the key users' scripts read
        json.Member("shot", p.shot);
        json.Member("launchTime", Round(p.launchTime));
        json.Member("flight", FlightName(p.flight));
        json.Member("hit", p.Hit());
        json.Key("hitActor");
        NameOrNull(json, report, p.hitActor);
        json.Member("endTime", Round(p.endTime));
        json.Member("updates", p.updates);
        json.Key("steered");
        json.BeginArray();
        for (const SteeredRun& run : p.steered) {
            json.BeginObject();
            // A run whose target the game did not see is written as "?", whereas a missing
            // hitActor is written as null.
            json.Member("target", run.target ? report.ExactName(*run.target) : std::string("?"));
            json.Member("updates", run.updates);
            json.Member("startTime", Round(run.startTime));
            json.Member("endTime", Round(run.endTime));
            json.EndObject();
        }
        json.EndArray();
        json.Member("straightUpdates", p.straightUpdates);
        json.Member("outcome", p.outcome);
        json.EndObject();
    }
    json.EndArray();
}

void Actors(JsonWriter& json, const Report& report, TextWriter& out) {
    json.BeginArray();
    // Starts at index 1 because index 0 is the player.
    for (std::size_t i = 1; i < report.actors.size(); ++i) { // the player left out
        const ActorReport& a = report.actors[i];
        json.BeginObject(true);
        json.Member("name", report.ExactName(i));
        json.Member("outcome", OutcomeName(a.outcome));
        json.Member("hits", a.hits);
        json.Member("chosen", a.chosen);
        json.Member("steeredUpdates", a.steeredUpdates);
        json.Key("note");
        // An empty note, meaning the actor was never a passed-over candidate of any scan, is
        // written as null.
        a.note.empty() ? json.Null() : json.String(a.note);
        json.EndObject();
        out.Checkpoint();
    }
    json.EndArray();
}

void SummaryObject(JsonWriter& json, const Report& report) {
    const Summary& sum = report.summary;
    json.BeginObject();
    json.Key("shots");
    json.BeginObject();
    json.Member("total", sum.shots);
    json.Member("nearest", sum.chosenByScan);
    json.Member("companion", sum.companionTargets);
    json.Member("unchanged", sum.choseNothing);
    json.EndObject();
    json.Key("projectiles");
    json.BeginObject();
    json.Member("total", sum.projectiles);
    json.Member("hit", sum.hit);
    json.Member("gone", sum.gone);
    json.Member("flying", sum.flying);
    json.EndObject();
    json.Key("actors");
    json.BeginObject();
    json.Member("hit", sum.actorsHit);
    json.Member("targeted", sum.actorsTargeted);
    // The key carries a space, as OutcomeName spells it.
    json.Member("passed over", sum.actorsPassedOver);
    json.EndObject();
    json.Key("hitsByActor");
    json.BeginObject();
    // The keys are the exact names, in the order hitsByActor already holds.
    for (const auto& [actor, count] : sum.hitsByActor) {
        json.Member(report.ExactName(actor), count);
    }
    json.EndObject();
    json.Key("homing");
    json.BeginObject();
    json.Member("switchedOff", sum.homingSwitchedOff);
    json.Member("switchedOn", sum.homingSwitchedOn);
    json.EndObject();
    json.Member("text", sum.text);
    json.EndObject();
}

} // namespace

void WriteReportJson(const Report& report, TextWriter& out) {
    const Scenario& scenario = report.scenario();
    JsonWriter json(out);
    json.BeginObject();
    json.Member("scenario", scenario.name);
    json.Member("description", scenario.description);
    // Duration and time step are written as the scenario gave them, without rounding.
    json.Member("duration", scenario.duration);
    json.Member("timeStep", scenario.timeStep);
    json.Key("log");
    Timed(json, report.playback->log);
    json.Key("snapped");
    json.BeginArray();
    for (const SnappedEvent& event : report.snapped) {
        json.BeginObject();
        json.Member("event", event.source);
        json.Member("at", Round(event.at));
        json.Member("playedAt", Round(event.playedAt));
        json.Member("text", event.text);
        json.EndObject();
    }
    json.EndArray();
    json.Key("shots");
    Shots(json, report, out);
    json.Key("projectiles");
    Projectiles(json, report);
    json.Key("notifications");
    Timed(json, report.playback->notifications);
    json.Key("actors");
    Actors(json, report, out);
    json.Key("summary");
    SummaryObject(json, report);
    json.EndObject();
    // Appends a newline after the closing brace directly to the text.
    out.Text() += '\n';
}

} // namespace sandbox
