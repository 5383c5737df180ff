#include "sandbox/picture/replay_page.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "sandbox/common/text.h"
#include "sandbox/picture/replay_assets.h"
#include "sandbox/picture/scene_layout.h"
#include "sandbox/report/story.h"

namespace sandbox {
namespace {

// Numbers with no more digits than the page can show: a world of many actors stays small.
std::string Number(double value, int digits) {
    std::string out = Fixed(std::isfinite(value) ? value : 0.0, digits);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') {
            out.pop_back();
        }
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    return out == "-0" ? "0" : out;
}

// A JSON string in ASCII, with "<" escaped too: nothing a name holds can end the script element.
std::string Text(const std::string& text) {
    const std::string dumped =
        nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (const char c : dumped) {
        if (c == '<') {
            out += "\\u003c";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Place(double u, double v, double h) {
    return Number(u, 1) + "," + Number(v, 1) + "," + Number(h, 1);
}

const char* StoryKindName(StoryKind kind) {
    switch (kind) {
    case StoryKind::Log:
        return "log";
    case StoryKind::Companion:
        return "companion";
    case StoryKind::Press:
        return "press";
    case StoryKind::Notification:
        return "notification";
    case StoryKind::Shot:
        return "shot";
    }
    return "log";
}

// The side a name goes, as the page's script reads it.
std::string LabelJson(const std::optional<LabelSide>& side) {
    if (!side) {
        return "null";
    }
    switch (*side) {
    case LabelSide::Right:
        return "\"right\"";
    case LabelSide::Left:
        return "\"left\"";
    case LabelSide::Above:
        return "\"above\"";
    case LabelSide::Below:
        return "\"below\"";
    }
    return "null";
}

class DataWriter {
public:
    explicit DataWriter(const Report& report)
        : playback_(*report.playback), report_(report), scene_(LayOutScene(report)) {
        const Playback& playback = playback_;
        for (std::size_t i = 1; i < playback.actors.size(); ++i) {
            if (scene_.actors[i].drawn) {
                pageIndex_.emplace(i, drawn_.size());
                drawn_.push_back(i);
            }
        }
    }

    std::string Write() {
        const Scenario& scenario = playback_.scenario;
        const PlotFrame& f = scene_.frame;
        std::string out = "{";
        out += "\"name\":" + Text(scenario.name);
        out += ",\"description\":" + Text(scenario.description);
        out += ",\"duration\":" + Number(scenario.duration, 6);
        out += ",\"step\":" + Number(scenario.timeStep, 9);
        out += ",\"frame\":{\"u\":[" + Number(f.u.low, 2) + "," + Number(f.u.high, 2) +
               "],\"v\":[" + Number(f.v.low, 2) + "," + Number(f.v.high, 2) + "],\"h\":[" +
               Number(f.h.low, 2) + "," + Number(f.h.high, 2) +
               "],\"scale\":" + Number(f.scale, 9) + ",\"grid\":" + Number(f.GridStep(), 3) + "}";
        out += ",\"axes\":{\"origin\":[" + Number(scene_.axes.origin.x, 3) + "," +
               Number(scene_.axes.origin.y, 3) + "," + Number(scene_.axes.origin.z, 3) +
               "],\"fx\":" + Number(scene_.axes.fx, 12) + ",\"fy\":" + Number(scene_.axes.fy, 12) +
               "}";
        out += ",\"playerHeight\":" + Number(kPlayerHeight, 1);
        out += ",\"leftOut\":" + Text(LeftOutNote(scene_));
        Actors(out);
        Projectiles(out);
        Shots(out);
        StoryLines(out);
        out += "}";
        return out;
    }

private:
    int PageIndex(std::optional<std::size_t> actor) const {
        if (!actor) {
            return -1;
        }
        const auto found = pageIndex_.find(*actor);
        return found == pageIndex_.end() ? -1 : static_cast<int>(found->second);
    }

    std::string At(sim::Vec3 p) const {
        return Place(scene_.axes.U(p), scene_.axes.V(p), PlayerAxes::H(p));
    }

    void Actors(std::string& out) const {
        out += ",\"actors\":[";
        for (std::size_t k = 0; k < drawn_.size(); ++k) {
            const std::size_t i = drawn_[k];
            const ActorRecord& a = playback_.actors[i];
            const sim::ActorDesc& desc = playback_.Desc(i);
            const ActorLayout& layout = scene_.actors[i];
            const ActorReport& r = report_.actors[i];
            out += k == 0 ? "\n" : ",\n";
            out += "{\"name\":" + Text(desc.name) + ",\"outcome\":\"" + OutcomeName(r.outcome) +
                   "\",\"note\":" + Text(r.note) + ",\"r\":" + Number(desc.radius, 1) +
                   ",\"height\":" + Number(desc.height, 1) +
                   ",\"aim\":" + Number(desc.aimNodeHeight, 1) + ",\"start\":[" + At(a.start) +
                   "],\"end\":[" + At(a.end) + "],\"top\":" + LabelJson(layout.top) +
                   ",\"side\":" + LabelJson(layout.side) +
                   ",\"outlier\":" + (layout.outlier ? "true" : "false") +
                   ",\"distance\":" + Number(layout.distance, 0) + "}";
        }
        out += "]";
    }

    void Projectiles(std::string& out) const {
        out += ",\"projectiles\":[";
        for (std::size_t i = 0; i < playback_.projectiles.size(); ++i) {
            const FlightRecord& p = playback_.projectiles[i];
            const ProjectileReport& r = report_.projectiles[i];
            out += i == 0 ? "\n" : ",\n";
            out += "{\"id\":" + std::to_string(p.id) + ",\"kind\":\"" + r.kind +
                   "\",\"steered\":" + (r.steered.empty() ? "false" : "true") + ",\"end\":\"" +
                   FlightName(r.flight) + "\",\"endTime\":" + Number(r.endTime, 6) +
                   ",\"hitActor\":" + std::to_string(PageIndex(r.hitActor)) +
                   ",\"outcome\":" + Text(r.outcome) + ",\"launch\":[" + Number(r.launchTime, 6) +
                   "," + At(p.launch) + "]";
            // Each update's position holds at the end of its step, as in the CSV.
            std::string times, path, aims;
            for (std::size_t u = 0; u < p.track.size(); ++u) {
                const char* comma = u == 0 ? "" : ",";
                times += comma + Number(playback_.UpdateEnds(p, u), 6);
                path += comma + At(p.track[u].position);
                const FlightPoint& point = p.track[u];
                const bool steered = point.steered && point.target >= 0;
                aims += comma +
                        std::to_string(steered ? PageIndex(static_cast<std::size_t>(point.target))
                                               : -1);
            }
            out += ",\"times\":[" + times + "],\"path\":[" + path + "],\"aims\":[" + aims + "]}";
        }
        out += "]";
    }

    // For the actors drawn, each shot's verdict; the texts once, by number.
    void Shots(std::string& out) const {
        std::map<std::string, int> verdictIds;
        std::vector<const std::string*> verdicts;
        out += ",\"shots\":[";
        for (std::size_t s = 0; s < report_.shots.size(); ++s) {
            const ShotReport& shot = report_.shots[s];
            out += s == 0 ? "\n" : ",\n";
            out += "{\"time\":" + Number(shot.time, 6) + ",\"what\":" + Text(shot.what) +
                   ",\"brief\":" + Text(shot.brief) +
                   ",\"target\":" + std::to_string(PageIndex(shot.target)) +
                   ",\"scanned\":" + (shot.selection == Selection::Nearest ? "true" : "false") +
                   ",\"verdicts\":[";
            bool first = true;
            const std::vector<Candidate> none;
            const std::vector<Candidate>& candidates =
                shot.selection == Selection::Nearest ? shot.record->candidates : none;
            for (const Candidate& c : candidates) {
                const int actor = c.isActor ? PageIndex(c.actor) : -1;
                if (actor < 0) {
                    continue;
                }
                auto [it, added] = verdictIds.emplace(CandidateVerdict(report_, shot, c),
                                                      static_cast<int>(verdicts.size()));
                if (added) {
                    verdicts.push_back(&it->first);
                }
                out +=
                    (first ? "" : ",") + std::to_string(actor) + "," + std::to_string(it->second);
                first = false;
            }
            out += "]}";
        }
        out += "],\"verdictTexts\":[";
        for (std::size_t v = 0; v < verdicts.size(); ++v) {
            out += (v == 0 ? "" : ",") + Text(*verdicts[v]);
        }
        out += "]";
    }

    void StoryLines(std::string& out) const {
        out += ",\"story\":[";
        bool first = true;
        for (const StoryLine& line : Story(report_)) {
            out += first ? "\n" : ",\n";
            first = false;
            out += "{\"time\":" + Number(line.time, 6) + ",\"kind\":\"" + StoryKindName(line.kind) +
                   "\",\"projectile\":" + std::to_string(line.projectile) +
                   ",\"text\":" + Text(line.first) + ",\"more\":" + Text(line.second) + "}";
        }
        out += "]";
    }

    const Playback& playback_;
    const Report& report_;
    SceneLayout scene_;
    std::vector<std::size_t> drawn_;                         // playback index of each page actor
    std::unordered_map<std::size_t, std::size_t> pageIndex_; // and back
};

void ReplaceAll(std::string& text, std::string_view marker, std::string_view with) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + with.size())) {
        text.replace(at, marker.size(), with);
    }
}

} // namespace

std::string ReplayData(const Report& report) {
    return DataWriter(report).Write();
}

std::string ReplayHtml(const Report& report) {
    std::string page(ReplayTemplate());
    // The data last: nothing in it is ever taken for a marker.
    ReplaceAll(page, "/*@style@*/", ReplayStyle());
    ReplaceAll(page, "/*@script@*/", ReplayScript());
    ReplaceAll(page, "/*@data@*/", ReplayData(report));
    return page;
}

} // namespace sandbox
