/*
 * Writes the header, then merges every flight's track into one time-ordered list of rows, using a
 * min-heap that holds at most one pending row per flight. After a row is written, that flight's
 * next update is pushed with the following step, so rows come out by step and, within a step, by
 * projectile id. Text fields pass through CsvField.
 */
#include "sandbox/report/trajectory_csv.h"

#include <queue>
#include <string_view>

#include "sandbox/common/text.h"

namespace sandbox {

std::string CsvField(const std::string& text) {
    // Only the first character counts, and the apostrophe goes on before the quoting test, so
    // "-a,b" becomes 'a field of '-a,b inside quotes'.
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    const std::string field = formula ? "'" + text : text;
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        return field;
    }
    std::string out = "\"";
    // Each quote is doubled inside the enclosing quotes.
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

void WriteTrajectoryCsv(const Report& report, TextWriter& out) {
    const Playback& playback = *report.playback;
    out.Text() += "time,projectile,kind,x,y,z,vx,vy,vz,steered,target\n";
    // The rows of all flights merged by the step they end in, then by projectile: each flight's
    // rows already come in time order, one per step.
    struct Next {
        std::size_t step; // index in Playback::stepTimes
        int id;
        std::size_t flight;
        std::size_t update;
        // With std::greater this puts the lowest step, then the lowest id, on top.
        bool operator>(const Next& o) const { return step != o.step ? step > o.step : id > o.id; }
    };
    std::priority_queue<Next, std::vector<Next>, std::greater<>> next;
    for (std::size_t f = 0; f < playback.projectiles.size(); ++f) {
        const FlightRecord& flight = playback.projectiles[f];
        if (!flight.track.empty()) {
            next.push({flight.firstStep, flight.id, f, 0});
        }
    }
    while (!next.empty()) {
        const Next row = next.top();
        next.pop();
        const FlightRecord& flight = playback.projectiles[row.flight];
        const FlightPoint& u = flight.track[row.update];
        std::string& text = out.Text();
        // The position after an update holds at the end of its step.
        AppendFixed(text, playback.UpdateEnds(flight, row.update), 6);
        text += ',';
        text += std::to_string(row.id);
        text += flight.projectileClass == sim::ProjectileClass::Arrow ? ",arrow," : ",missile,";
        for (const float value :
             {u.position.x, u.position.y, u.position.z, u.velocity.x, u.velocity.y, u.velocity.z}) {
            AppendFixed(text, value, 3);
            text += ',';
        }
        text += u.steered ? "1," : "0,";
        // The target field stays empty when the update was not steered or the target is negative;
        // the comma before it is already written, so every row keeps 11 fields.
        if (u.steered && u.target >= 0) {
            text += CsvField(report.Name(static_cast<std::size_t>(u.target)));
        }
        text += '\n';
        out.Checkpoint();
        if (row.update + 1 < flight.track.size()) {
            next.push({row.step + 1, row.id, row.flight, row.update + 1});
        }
    }
}

} // namespace sandbox
