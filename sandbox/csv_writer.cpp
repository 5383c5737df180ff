#include "sandbox/csv_writer.h"

#include <algorithm>
#include <vector>

#include "sandbox/call_trace.h"
#include "sandbox/text_format.h"

namespace sandbox {

std::string TrajectoryCsv(const Playback& playback) {
    struct Row {
        double time;
        int projectile;
        const ProjectileTrace* trace;
        const sim::UpdateRecord* update;
        bool steered;
    };
    const auto steering = SteeringByUpdate(playback);
    std::vector<Row> rows;
    for (std::size_t i = 0; i < playback.projectiles.size(); ++i) {
        const ProjectileTrace& p = playback.projectiles[i];
        for (std::size_t u = 0; u < p.track.size(); ++u) {
            const bool steered = u < steering[i].size() && steering[i][u].steered;
            // The position after an update holds at the end of its step.
            rows.push_back(
                {p.track[u].time + playback.scenario.timeStep, p.id, &p, &p.track[u], steered});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.time != b.time ? a.time < b.time : a.projectile < b.projectile;
    });

    std::string out = "time,projectile,kind,x,y,z,vx,vy,vz,steered\n";
    for (const Row& row : rows) {
        const sim::UpdateRecord& u = *row.update;
        const char* kind =
            row.trace->projectileClass == sim::ProjectileClass::Arrow ? "arrow" : "missile";
        out += Fixed(row.time, 6) + "," + std::to_string(row.projectile) + "," + kind + "," +
               Fixed(u.position.x, 3) + "," + Fixed(u.position.y, 3) + "," +
               Fixed(u.position.z, 3) + "," + Fixed(u.velocity.x, 3) + "," +
               Fixed(u.velocity.y, 3) + "," + Fixed(u.velocity.z, 3) + "," +
               (row.steered ? "1" : "0") + "\n";
    }
    return out;
}

} // namespace sandbox
