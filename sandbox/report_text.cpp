/*
 * Renders a Report as terminal text in fixed sections: plug-in log, a timeline, shots with their
 * candidates, projectiles with their steering runs, toggle notifications and a summary. Times go
 * through Time so they right-align in a nine-character column. The whole result passes through
 * PrintableLines once at the end, not field by field.
 */
#include "sandbox/report_text.h"

#include <algorithm>
#include <cstdio>

#include "sandbox/printable_text.h"
#include "sandbox/text_format.h"

namespace sandbox {
namespace {

// Right-aligns in nine characters, so a seven-character text such as "1.250 s" gets two leading
// spaces; a longer text is left as it is.
std::string Time(double seconds) {
    std::string text = Fixed(seconds, 3) + " s";
    return std::string(text.size() < 9 ? 9 - text.size() : 0, ' ') + text;
}

std::string Updates(int count) {
    // Only exactly 1 takes the singular; 0 reads "0 updates".
    return std::to_string(count) + (count == 1 ? " update" : " updates");
}

// Always leaves at least one space after the text: "abc" at width 6 becomes "abc   ", and a text
// of six or more characters gets just one.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// Sizes the name and verdict columns from this shot's longest entries, plus a two-space gap, so
// each shot's candidate lines align among themselves.
void Candidates(std::string& out, const ShotReport& shot) {
    std::size_t nameWidth = 0;
    std::size_t verdictWidth = 0;
    for (const CandidateLine& c : shot.candidates) {
        nameWidth = std::max(nameWidth, c.name.size());
        verdictWidth = std::max(verdictWidth, c.verdict.size());
    }
    for (const CandidateLine& c : shot.candidates) {
        out += "        " + Pad(c.name, nameWidth + 2) + Pad(c.verdict, verdictWidth + 2);
        if (c.distance) {
            out += Fixed(*c.distance, 1) + " away";
        }
        // A candidate without a distance would end in padding, so trailing spaces are trimmed; the
        // previous line's newline stops the trim.
        while (!out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        out += "\n";
    }
}

} // namespace

std::string ReportText(const Report& report) {
    std::string out;
    // An estimate to cut reallocations; the string still grows past it when needed.
    out.reserve(256 + report.shots.size() * 128);
    out += "Veerbolt sandbox: " + report.scenario + "\n";
    if (!report.description.empty()) {
        for (const std::string& line : Wrap(report.description, 96)) {
            out += "  " + line + "\n";
        }
    }
    out += "  " + Fixed(report.duration, 2) + " s of game time in steps of " +
           Fixed(report.timeStep * 1000.0, 2) + " ms\n";

    out += "\nPlug-in log\n";
    if (report.log.empty()) {
        out += "  (nothing)\n";
    }
    for (const TimedText& line : report.log) {
        out += Time(line.time) + "  " + line.text + "\n";
    }

    // Unlike the other sections, the timeline is left out entirely when empty rather than printing
    // a placeholder.
    if (!report.snapped.empty()) {
        out += "\nTimeline\n";
        for (const SnappedEvent& event : report.snapped) {
            out += "  " + event.text + "\n";
        }
    }

    out += "\nShots and casts\n";
    if (report.shots.empty()) {
        out += "  (none)\n";
    }
    for (const ShotReport& shot : report.shots) {
        out += Time(shot.time) + "  #" + std::to_string(shot.number) + " " + shot.what;
        if (shot.projectile) {
            out += ", projectile " + std::to_string(*shot.projectile);
        }
        out += "\n";
        out += "        target: " + shot.reason + "\n";
        Candidates(out, shot);
    }

    out += "\nProjectiles\n";
    if (report.projectiles.empty()) {
        out += "  (none)\n";
    }
    for (const ProjectileReport& p : report.projectiles) {
        out += Time(p.launchTime) + "  " + p.kind + " " + std::to_string(p.id) + " (#" +
               std::to_string(p.shot) + "): " + p.outcome + "\n";
        std::string flight;
        // Runs join in order with ", then "; straight updates are mentioned only after at least
        // one run.
        for (const SteeredRun& run : p.steered) {
            flight += (flight.empty() ? "" : ", then ") + std::string("toward ") + run.target +
                      " for " + Updates(run.updates) + " (" + Fixed(run.startTime, 3) + " to " +
                      Fixed(run.endTime, 3) + " s)";
        }
        if (!flight.empty()) {
            out += "        steered " + flight;
            out += p.straightUpdates > 0 ? "; left alone for " + Updates(p.straightUpdates) + "\n"
                                         : "\n";
        } else {
            out += "        never steered: flew as the game moved it\n";
        }
    }

    out += "\nToggle notifications\n";
    if (report.notifications.empty()) {
        out += "  (none)\n";
    }
    for (const TimedText& notice : report.notifications) {
        out += Time(notice.time) + "  " + notice.text + "\n";
    }

    out += "\nSummary: " + report.summary.text + "\n";
    // Names, descriptions and log lines may hold anything; the terminal gets none of it raw.
    return PrintableLines(out);
}

} // namespace sandbox
