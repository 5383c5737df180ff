#include "sandbox/picture/replay_page.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/picture/legend.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/replay_assets.h"
#include "sandbox/picture/scene.h"
#include "sandbox/picture/scene_style.h"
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
std::string Text(std::string_view text) {
    const std::string dumped = nlohmann::json(std::string(text))
                                   .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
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

std::string Point(const ScenePoint& p) {
    return "[" + Number(p.u, 1) + "," + Number(p.v, 1) + "," + Number(p.h, 1) + "]";
}

std::string Bool(bool value) {
    return value ? "true" : "false";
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

// The table of how the scene is drawn, as far as the page draws it (the colours of outcomes and
// projectiles come decided with each actor and projectile).
std::string StyleJson() {
    const SceneStyle& s = kSceneStyle;
    auto colour = [](std::string_view c) { return Text(c); };
    auto pair = [](const std::array<double, 2>& a) {
        return "[" + Number(a[0], 3) + "," + Number(a[1], 3) + "]";
    };
    auto places = [](const std::array<LabelPlace, 4>& all) {
        std::string out = "[";
        for (std::size_t i = 0; i < all.size(); ++i) {
            const LabelPlace& p = all[i];
            out += (i == 0 ? "" : ",") + std::string("{\"side\":") + Text(p.side) +
                   ",\"dxPerRadius\":" + Number(p.dxPerRadius, 3) + ",\"dx0\":" + Number(p.dx0, 3) +
                   ",\"dyPerRadius\":" + Number(p.dyPerRadius, 3) + ",\"dy0\":" + Number(p.dy0, 3) +
                   ",\"anchor\":" + Text(p.anchor) + "}";
        }
        return out + "]";
    };
    std::string triangle = "[";
    for (std::size_t i = 0; i < s.playerTriangle.size(); ++i) {
        triangle += (i == 0 ? "" : ",") + Number(s.playerTriangle[i], 3);
    }
    triangle += "]";
    return std::string("{") + "\"passedOver\":" + colour(s.passedOver) +
           ",\"player\":" + colour(s.player) + ",\"background\":" + colour(s.background) +
           ",\"gridLine\":" + colour(s.gridLine) + ",\"gridText\":" + colour(s.gridText) +
           ",\"name\":" + colour(s.name) + ",\"note\":" + colour(s.note) +
           ",\"halo\":" + colour(s.halo) + ",\"targetRing\":" + colour(s.targetRing) +
           ",\"hoverRing\":" + colour(s.hoverRing) + ",\"fontFamily\":" + Text(s.fontFamily) +
           ",\"nameSize\":" + Number(s.nameSize, 3) + ",\"noteSize\":" + Number(s.noteSize, 3) +
           ",\"numberSize\":" + Number(s.numberSize, 3) + ",\"gridSize\":" + Number(s.gridSize, 3) +
           ",\"haloWidth\":" + Number(s.haloWidth, 3) +
           ",\"markLeastRadius\":" + Number(s.markLeastRadius, 3) +
           ",\"bodyLeastWidth\":" + Number(s.bodyLeastWidth, 3) +
           ",\"markOpacity\":" + Number(s.markOpacity, 3) +
           ",\"markStroke\":" + Number(s.markStroke, 3) + ",\"ringGap\":" + Number(s.ringGap, 3) +
           ",\"targetRingWidth\":" + Number(s.targetRingWidth, 3) +
           ",\"hoverRingWidth\":" + Number(s.hoverRingWidth, 3) +
           ",\"topLabels\":" + places(s.topLabels) + ",\"sideLabels\":" + places(s.sideLabels) +
           ",\"noteBelowName\":" + Number(s.noteBelowName, 3) + ",\"playerTriangle\":" + triangle +
           ",\"playerHeight\":" + Number(s.playerHeight, 3) +
           ",\"playerWidth\":" + Number(s.playerWidth, 3) +
           ",\"playerLabelDx\":" + Number(s.playerLabelDx, 3) +
           ",\"playerLabelDyTop\":" + Number(s.playerLabelDyTop, 3) +
           ",\"playerLabelDySide\":" + Number(s.playerLabelDySide, 3) +
           ",\"trailWidth\":" + Number(s.trailWidth, 3) +
           ",\"unsteeredDash\":" + pair(s.unsteeredDash) +
           ",\"dotRadius\":" + Number(s.dotRadius, 3) + ",\"crossHalf\":" + Number(s.crossHalf, 3) +
           ",\"crossWidth\":" + Number(s.crossWidth, 3) +
           ",\"crossUnderWidth\":" + Number(s.crossUnderWidth, 3) +
           ",\"missRadius\":" + Number(s.missRadius, 3) +
           ",\"missWidth\":" + Number(s.missWidth, 3) + ",\"aimRadius\":" + Number(s.aimRadius, 3) +
           ",\"aimDash\":" + pair(s.aimDash) + ",\"aimWidth\":" + Number(s.aimWidth, 3) +
           ",\"numberDx\":" + Number(s.numberDx, 3) + ",\"numberDy\":" + Number(s.numberDy, 3) +
           ",\"numberLeftDx\":" + Number(s.numberLeftDx, 3) +
           ",\"numberRightRoom\":" + Number(s.numberRightRoom, 3) +
           ",\"diamondHalf\":" + Number(s.diamondHalf, 3) +
           ",\"edgeInset\":" + Number(s.edgeInset, 3) +
           ",\"edgeLabelDx\":" + Number(s.edgeLabelDx, 3) +
           ",\"edgeLabelDyBelow\":" + Number(s.edgeLabelDyBelow, 3) +
           ",\"edgeLabelDyAbove\":" + Number(s.edgeLabelDyAbove, 3) +
           ",\"gridSpacing\":" + Number(s.gridSpacing, 3) +
           ",\"gridNumberBelow\":" + Number(s.gridNumberBelow, 3) +
           ",\"gridNumberLeft\":" + Number(s.gridNumberLeft, 3) +
           ",\"gridNumberDy\":" + Number(s.gridNumberDy, 3) + "}";
}

class DataWriter {
public:
    explicit DataWriter(const Report& report) : report_(report), scene_(BuildScene(report)) {}

    std::string Write() {
        const PlotFrame& f = scene_.frame;
        std::string out = "{";
        out += "\"name\":" + Text(report_.scenario().name);
        out += ",\"title\":" + Text(scene_.title);
        out += ",\"description\":" + Text(Printable(report_.scenario().description));
        out += ",\"leftOut\":" + Text(scene_.leftOut);
        out += ",\"duration\":" + Number(scene_.duration, 6);
        out += ",\"step\":" + Number(scene_.step, 9);
        out += ",\"frame\":{\"u\":[" + Number(f.u.low, 3) + "," + Number(f.u.high, 3) +
               "],\"v\":[" + Number(f.v.low, 3) + "," + Number(f.v.high, 3) + "],\"h\":[" +
               Number(f.h.low, 3) + "," + Number(f.h.high, 3) +
               "],\"scale\":" + Number(f.scale, 9) + ",\"width\":" + Number(f.plotWidth, 3) + "}";
        out += ",\"playerAt\":" + Point({0.0, 0.0, scene_.axes.origin.z});
        out += ",\"axes\":{\"origin\":[" + Number(scene_.axes.origin.x, 3) + "," +
               Number(scene_.axes.origin.y, 3) + "," + Number(scene_.axes.origin.z, 3) +
               "],\"fx\":" + Number(scene_.axes.fx, 12) + ",\"fy\":" + Number(scene_.axes.fy, 12) +
               "}";
        out += ",\"gridSteps\":[";
        for (std::size_t i = 0; i < RoundSteps().size(); ++i) {
            out += (i == 0 ? "" : ",") + Number(RoundSteps()[i], 3);
        }
        out += "],\"style\":" + StyleJson();
        Actors(out);
        Projectiles(out);
        Numbers(out);
        Timeline(out);
        Shots(out);
        StoryLines(out);
        Legends(out);
        out += "}";
        return out;
    }

private:
    static std::string Labels(const std::vector<LabelFrom>& labels) {
        std::string out = "[";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            out += (i == 0 ? "[" : ",[") + Number(labels[i].time, 6) + "," +
                   (labels[i].side ? std::to_string(*labels[i].side) : "null") + "]";
        }
        return out + "]";
    }

    void Actors(std::string& out) {
        out += ",\"actors\":[";
        for (std::size_t k = 0; k < scene_.actors.size(); ++k) {
            const SceneActor& a = scene_.actors[k];
            pageIndex_.emplace(a.actor, static_cast<int>(k));
            out += k == 0 ? "\n" : ",\n";
            out += "{\"name\":" + Text(a.name) + ",\"outcome\":\"" + OutcomeName(a.outcome) +
                   "\",\"note\":" + Text(a.note) + ",\"colour\":" + Text(a.colour) +
                   ",\"r\":" + Number(a.radius, 1) + ",\"height\":" + Number(a.height, 1) +
                   ",\"aim\":" + Number(a.aimHeight, 1) + ",\"start\":" + Point(a.start) +
                   ",\"end\":" + Point(a.end) + ",\"outlier\":" + Bool(a.outlier) +
                   ",\"distance\":" + Text(a.distance) +
                   ",\"yields\":" + Bool(a.outcome == ActorOutcome::PassedOver) +
                   ",\"top\":" + Labels(a.topLabel) + ",\"side\":" + Labels(a.sideLabel) + "}";
        }
        out += "]";
    }

    int PageIndex(std::optional<std::size_t> actor) const {
        if (!actor) {
            return -1;
        }
        const auto found = pageIndex_.find(*actor);
        return found == pageIndex_.end() ? -1 : found->second;
    }

    void Projectiles(std::string& out) const {
        out += ",\"projectiles\":[";
        for (std::size_t i = 0; i < scene_.projectiles.size(); ++i) {
            const SceneProjectile& p = scene_.projectiles[i];
            const ProjectileReport& r = report_.projectiles[i];
            out += i == 0 ? "\n" : ",\n";
            out +=
                "{\"id\":" + std::to_string(p.id) + ",\"colour\":" + Text(p.colour) +
                ",\"steered\":" + Bool(p.steered) + ",\"end\":\"" + FlightName(p.end) +
                "\",\"endTime\":" + Number(p.endTime, 6) +
                ",\"hitActor\":" + std::to_string(p.hitActor ? static_cast<int>(*p.hitActor) : -1) +
                ",\"outcome\":" + Text(r.outcome) + ",\"launchTime\":" + Number(p.launchTime, 6) +
                ",\"launch\":" + Point(p.launch) + ",\"endMarks\":[" + Point(p.endMark[0]) + "," +
                Point(p.endMark[1]) + "]";
            std::string times, path, aims;
            for (std::size_t u = 0; u < p.points.size(); ++u) {
                const char* comma = u == 0 ? "" : ",";
                times += comma + Number(p.times[u], 6);
                const std::string point = Point(p.points[u]);
                path += comma + point.substr(1, point.size() - 2);
                aims += comma + std::to_string(p.aims[u]);
            }
            out += ",\"times\":[" + times + "],\"path\":[" + path + "],\"aims\":[" + aims + "]}";
        }
        out += "]";
    }

    void Numbers(std::string& out) const {
        out += ",\"numbers\":{";
        for (const View view : {View::Top, View::Side}) {
            out += view == View::Top ? "\"top\":[" : ",\"side\":[";
            const std::vector<NumberSpot>& spots = scene_.Numbers(view);
            for (std::size_t k = 0; k < spots.size(); ++k) {
                const NumberSpot& spot = spots[k];
                out += (k == 0 ? "" : ",") + std::string("{\"at\":") + Point(spot.at) +
                       ",\"dx\":" + Number(spot.dx, 3) + ",\"dy\":" + Number(spot.dy, 3) +
                       ",\"anchor\":\"" + (spot.endAnchored ? "end" : "start") +
                       "\",\"colour\":" + Text(spot.colour) + ",\"texts\":[";
                for (std::size_t t = 0; t < spot.texts.size(); ++t) {
                    out += (t == 0 ? "[" : ",[") + Number(spot.texts[t].time, 6) + "," +
                           Text(spot.texts[t].text) + "]";
                }
                out += "]}";
            }
            out += "]";
        }
        out += "}";
    }

    void Timeline(std::string& out) const {
        out += ",\"targets\":[";
        for (std::size_t i = 0; i < scene_.targets.size(); ++i) {
            out += (i == 0 ? "[" : ",[") + Number(scene_.targets[i].time, 6) + "," +
                   std::to_string(scene_.targets[i].actor) + "]";
        }
        out += "],\"homing\":[";
        for (std::size_t i = 0; i < scene_.homingSwitches.size(); ++i) {
            out += (i == 0 ? "" : ",") + Number(scene_.homingSwitches[i].time, 6);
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
                   ",\"scanned\":" + Bool(shot.selection == Selection::Nearest) + ",\"verdicts\":[";
            bool first = true;
            if (shot.selection == Selection::Nearest) {
                for (const Candidate& c : shot.record->candidates) {
                    const int actor = c.isActor ? PageIndex(c.actor) : -1;
                    if (actor < 0) {
                        continue;
                    }
                    auto [it, added] = verdictIds.emplace(CandidateVerdict(report_, shot, c),
                                                          static_cast<int>(verdicts.size()));
                    if (added) {
                        verdicts.push_back(&it->first);
                    }
                    out += (first ? "" : ",") + std::to_string(actor) + "," +
                           std::to_string(it->second);
                    first = false;
                }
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
                   "\",\"projectile\":" + std::to_string(line.projectile) + ",\"colour\":" +
                   Text(line.projectile != 0 ? ProjectileColour(line.projectile) : "") +
                   ",\"text\":" + Text(line.first) + ",\"more\":" + Text(line.second) + "}";
        }
        out += "]";
    }

    static void Legends(std::string& out) {
        out += ",\"legend\":[";
        bool first = true;
        for (const LegendEntry& entry : Legend()) {
            out += (first ? "" : ",") + std::string("{\"symbol\":") + Text(entry.symbol) +
                   ",\"colour\":" + Text(entry.colour) + ",\"dash\":" + Text(entry.dash) +
                   ",\"text\":" + Text(entry.text) + "}";
            first = false;
        }
        out += "]";
    }

    const Report& report_;
    Scene scene_;
    std::map<std::size_t, int> pageIndex_; // playback actor → page actor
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
