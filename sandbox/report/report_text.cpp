/*
 * Builds the terminal report in sections: a heading with the scenario's name, wrapped description
 * and timing, then the plug-in log, the snapped-event timeline (only when there is one), each shot
 * with its target reason and, for scan choices, a candidate table, then each projectile with its
 * steering runs, the toggle notifications and the summary line. Everything is appended to the
 * writer's buffer through out.Text(), and Checkpoint is called after each candidate row, shot and
 * projectile. Text from the plug-in or the scenario goes through Printable; the report's own
 * sentences and names are used as they come.
 */
#include "sandbox/report/report_text.h"

#include <algorithm>

#include "sandbox/common/columns.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"

namespace sandbox {
namespace {

// Right-aligns to 9 characters so that times line up in a column: 1.5 gives "1.500 s" (7
// characters) behind two spaces, and a longer text gets no padding.
std::string Time(double seconds) {
    std::string text = Fixed(seconds, 3) + " s";
    return std::string(text.size() < 9 ? 9 - text.size() : 0, ' ') + text;
}

// Only exactly 1 takes the singular: 0 gives "0 updates".
std::string Updates(int count) {
    return std::to_string(count) + (count == 1 ? " update" : " updates");
}

// The plug-in's texts go through Printable; the report's own sentences name actors and spells as
// shown already.
void Candidates(TextWriter& out, const Report& report, const ShotReport& shot) {
    // Only a scan choice lists its candidates; companion and unchanged shots show just their
    // reason line.
    if (shot.selection != Selection::Nearest) {
        return;
    }
    const std::vector<Candidate>& candidates = shot.record->candidates;
    std::size_t nameWidth = 0;
    std::size_t verdictWidth = 0;
    // A candidate's name as shown, and its columns: an actor's counted once by the report.
    struct Shown {
        std::string handle; // a handle that leads to no actor, as it is named
        std::string_view text;
        std::size_t columns = 0;
    };
    auto shown = [&](const Candidate& c, Shown& into) {
        if (c.isActor) {
            into.text = report.Name(c.actor);
            into.columns = report.NameColumns(c.actor);
        } else {
            into.handle = CandidateName(report, c);
            into.text = into.handle;
            into.columns = ColumnsOf(into.text);
        }
    };
    // One Shown is reused: a non-actor's text points into its handle, so it holds only until the
    // next call of shown.
    Shown name;
    for (const Candidate& c : candidates) {
        shown(c, name);
        nameWidth = std::max(nameWidth, name.columns);
        // The first pass finds the widest name and verdict over all candidates, so that the second
        // pass can pad every row to the same columns.
        verdictWidth = std::max(verdictWidth, ColumnsOf(CandidateVerdict(report, shot, c)));
    }
    for (const Candidate& c : candidates) {
        shown(c, name);
        std::string& text = out.Text();
        text += "        ";
        // Padded to the widest plus 2, which leaves a two-column gap; the name's columns come from
        // Shown because an actor's were already counted by the report.
        AppendPadded(text, name.text, name.columns, nameWidth + 2);
        AppendPadded(text, CandidateVerdict(report, shot, c), verdictWidth + 2);
        if (c.measured) {
            AppendFixed(text, c.distance, 1);
            text += " away";
        }
        // Trailing spaces are dropped, as when an unmeasured candidate leaves only the verdict's
        // padding at the end.
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        text += "\n";
        out.Checkpoint();
    }
}

void FlightLines(std::string& text, const Report& report, const ProjectileReport& p) {
    text += Time(p.launchTime) + "  " + p.projectileClass + " " + std::to_string(p.id) + " (#" +
            std::to_string(p.shot) + "): " + p.outcome + "\n";
    std::string flight;
    // Runs are joined by ", then "; a run with no target is named "?".
    for (const SteeredRun& run : p.steered) {
        flight += (flight.empty() ? "" : ", then ") + std::string("toward ") +
                  (run.target ? report.Name(*run.target) : "?") + " for " + Updates(run.updates) +
                  " (" + Fixed(run.startTime, 3) + " to " + Fixed(run.endTime, 3) + " s)";
    }
    if (!flight.empty()) {
        text += "        steered " + flight;
        text +=
            p.straightUpdates > 0 ? "; left alone for " + Updates(p.straightUpdates) + "\n" : "\n";
    } else {
        text += "        never steered: flew as the game moved it\n";
    }
}

} // namespace

void WriteReportText(const Report& report, TextWriter& out) {
    const Scenario& scenario = report.scenario();
    const Playback& playback = *report.playback;
    std::string& text = out.Text();
    text += "Veerbolt sandbox: " + Shortened(scenario.name, kTitleColumns) + "\n";
    if (!scenario.description.empty()) {
        for (const std::string& line : Wrap(Printable(scenario.description), 96)) {
            text += "  " + line + "\n";
        }
    }
    // timeStep is in seconds: a step of 1/60 s shows as 16.67 ms.
    text += "  " + Fixed(scenario.duration, 2) + " s of game time in steps of " +
            Fixed(scenario.timeStep * 1000.0, 2) + " ms\n";

    text += "\nPlug-in log\n";
    if (playback.log.empty()) {
        text += "  (nothing)\n";
    }
    for (const TimedText& line : playback.log) {
        text += Time(line.time) + "  " + Printable(line.text) + "\n";
    }

    if (!report.snapped.empty()) {
        text += "\nTimeline\n";
        for (const SnappedEvent& event : report.snapped) {
            text += "  " + event.text + "\n";
        }
    }

    out.Text() += "\nShots and casts\n";
    if (report.shots.empty()) {
        out.Text() += "  (none)\n";
    }
    for (const ShotReport& shot : report.shots) {
        std::string& shotText = out.Text();
        shotText += Time(shot.time) + "  #" + std::to_string(shot.number) + " " + shot.what;
        if (shot.projectile) {
            shotText += ", projectile " + std::to_string(*shot.projectile);
        }
        shotText += "\n        target: " + shot.reason + "\n";
        Candidates(out, report, shot);
        out.Checkpoint();
    }

    out.Text() += "\nProjectiles\n";
    if (report.projectiles.empty()) {
        out.Text() += "  (none)\n";
    }
    for (const ProjectileReport& p : report.projectiles) {
        FlightLines(out.Text(), report, p);
        out.Checkpoint();
    }

    out.Text() += "\nToggle notifications\n";
    if (playback.notifications.empty()) {
        out.Text() += "  (none)\n";
    }
    for (const TimedText& notice : playback.notifications) {
        out.Text() += Time(notice.time) + "  " + Printable(notice.text) + "\n";
    }

    out.Text() += "\nSummary: " + report.summary.text + "\n";
}

} // namespace sandbox
