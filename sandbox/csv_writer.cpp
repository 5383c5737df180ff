/*
 * Turns a playback into CSV text: one row per update of every projectile, sorted into time order,
 * with each name field made safe by CsvField.
 */
#include "sandbox/csv_writer.h"

#include <algorithm>
#include <vector>

#include "sandbox/call_trace.h"
#include "sandbox/text_format.h"

namespace sandbox {

std::string CsvField(const std::string& text) {
    // Text with no comma, quote or line break goes out unchanged; otherwise, for example, a"b
    // becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string TrajectoryCsv(const Playback& playback) {
    struct Row {
        double time;
        int projectile;
        const ProjectileTrace* trace;
        const sim::UpdateRecord* update;
        const SteeringStep* steering; // null when the update had none recorded
    };
    const auto steering = SteeringByUpdate(playback);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < playback.projectiles.size(); ++i) {
        const ProjectileTrace& p = playback.projectiles[i];
        for (std::size_t u = 0; u < p.track.size(); ++u) {
            // A projectile's steering list can be shorter than its track; updates past its end
            // count as not steered.
            const SteeringStep* step = u < steering[i].size() ? &steering[i][u] : nullptr;
            // The position after an update holds at the end of its step.
            rows.push_back(
                {p.track[u].time + playback.scenario.timeStep, p.id, &p, &p.track[u], step});
        }
    }
    // Rows go by time, then by projectile id, and the stable sort keeps track order for rows that
    // tie on both. With a step of 0.01 s, an update recorded at 0.50 s sorts as 0.51 s.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.time != b.time ? a.time < b.time : a.projectile < b.projectile;
    });

    std::string out = "time,projectile,kind,x,y,z,vx,vy,vz,steered,target\n";
    // About 96 bytes a row, to spare repeated growth of the text.
    out.reserve(out.size() + rows.size() * 96);
    for (const Row& row : rows) {
        const sim::UpdateRecord& u = *row.update;
        const bool steered = row.steering != nullptr && row.steering->steered;
        const char* kind =
            row.trace->projectileClass == sim::ProjectileClass::Arrow ? "arrow" : "missile";
        out += Fixed(row.time, 6) + "," + std::to_string(row.projectile) + "," + kind + "," +
               Fixed(u.position.x, 3) + "," + Fixed(u.position.y, 3) + "," +
               Fixed(u.position.z, 3) + "," + Fixed(u.velocity.x, 3) + "," +
               Fixed(u.velocity.y, 3) + "," + Fixed(u.velocity.z, 3) + "," + (steered ? "1" : "0") +
               ",";
        // The target column stays empty unless the update steered at a known actor; the target is
        // an index into playback.actors.
        if (steered && row.steering->target) {
            out += CsvField(playback.actors[*row.steering->target].name);
        }
        out += "\n";
    }
    return out;
}

} // namespace sandbox
