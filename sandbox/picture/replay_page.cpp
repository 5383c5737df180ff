#include "sandbox/picture/replay_page.h"

#include <map>
#include <utility>

#include "sandbox/common/json_writer.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text_writer.h"
#include "sandbox/picture/legend.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/replay_assets.h"
#include "sandbox/picture/scene.h"
#include "sandbox/picture/scene_style.h"
#include "sandbox/report/story.h"

namespace sandbox {
namespace {

// Places in the scene to a tenth of a unit, times to the microsecond: what the page can show.
constexpr int kPlaceDecimals = 1;
constexpr int kTimeDecimals = 6;
constexpr int kPixelDecimals = 3;

void Point(JsonWriter& json, const ScenePoint& p) {
    json.BeginArray(true);
    json.Number(p.u, kPlaceDecimals);
    json.Number(p.v, kPlaceDecimals);
    json.Number(p.h, kPlaceDecimals);
    json.EndArray();
}

void Time(JsonWriter& json, std::string_view key, double time) {
    json.Key(key);
    json.Number(time, kTimeDecimals);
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

// The style table's entries, each written as its type is.
void StyleValue(JsonWriter& json, double value) {
    json.Number(value, kPixelDecimals);
}
void StyleValue(JsonWriter& json, std::string_view value) {
    json.String(value);
}
void StyleValue(JsonWriter& json, const LabelPlace& place) {
    json.BeginObject(true);
    json.Member("side", place.side);
    json.Key("dxPerRadius");
    StyleValue(json, place.dxPerRadius);
    json.Key("dx0");
    StyleValue(json, place.dx0);
    json.Key("dyPerRadius");
    StyleValue(json, place.dyPerRadius);
    json.Key("dy0");
    StyleValue(json, place.dy0);
    json.Member("anchor", place.anchor);
    json.EndObject();
}
template <class Value, std::size_t Size>
void StyleValue(JsonWriter& json, const std::array<Value, Size>& values) {
    json.BeginArray(true);
    for (const Value& value : values) {
        StyleValue(json, value);
    }
    json.EndArray();
}

// The entries of the scene's style that the page reads.
void Style(JsonWriter& json) {
    json.Key("style");
    json.BeginObject(true);
#define VEERBOLT_STYLE_FOR_PAGE(type, name, reader, ...)                                           \
    if (StyleReader::reader == StyleReader::Page) {                                                \
        json.Key(#name);                                                                           \
        StyleValue(json, kSceneStyle.name);                                                        \
    }
    VEERBOLT_SCENE_STYLE(VEERBOLT_STYLE_FOR_PAGE)
#undef VEERBOLT_STYLE_FOR_PAGE
    json.EndObject();
}

class DataWriter {
public:
    DataWriter(const Report& report, JsonWriter& json)
        : report_(report), scene_(BuildScene(report)), json_(json) {}

    void Write() {
        JsonWriter& json = json_;
        const PlotFrame& f = scene_.frame;
        json.BeginObject();
        json.Member("name", report_.scenario().name);
        json.Member("title", scene_.title);
        json.Member("description", Printable(report_.scenario().description));
        json.Member("leftOut", scene_.leftOut);
        Time(json, "duration", scene_.duration);
        json.Key("step");
        json.Number(scene_.step, 9);
        json.Key("frame");
        json.BeginObject(true);
        for (const auto& [key, range] :
             {std::pair{"u", f.u}, std::pair{"v", f.v}, std::pair{"h", f.h}}) {
            json.Key(key);
            json.BeginArray();
            json.Number(range.low, kPixelDecimals);
            json.Number(range.high, kPixelDecimals);
            json.EndArray();
        }
        json.Key("scale");
        json.Number(f.scale, 9);
        json.Key("width");
        json.Number(f.plotWidth, kPixelDecimals);
        json.EndObject();
        json.Key("playerAt");
        Point(json, {0.0, 0.0, scene_.axes.origin.z});
        json.Key("axes");
        json.BeginObject(true);
        json.Key("origin");
        json.BeginArray();
        json.Number(scene_.axes.origin.x, kPixelDecimals);
        json.Number(scene_.axes.origin.y, kPixelDecimals);
        json.Number(scene_.axes.origin.z, kPixelDecimals);
        json.EndArray();
        json.Key("fx");
        json.Number(scene_.axes.fx, 12);
        json.Key("fy");
        json.Number(scene_.axes.fy, 12);
        json.EndObject();
        json.Key("gridSteps");
        json.BeginArray(true);
        for (const double step : RoundSteps()) {
            json.Number(step, kPixelDecimals);
        }
        json.EndArray();
        Style(json);
        Actors();
        Projectiles();
        Numbers();
        Timeline();
        Shots();
        StoryLines();
        Legends();
        json.EndObject();
    }

private:
    void Labels(std::string_view key, const std::vector<LabelFrom>& labels) {
        json_.Key(key);
        json_.BeginArray();
        for (const LabelFrom& label : labels) {
            json_.BeginArray();
            json_.Number(label.time, kTimeDecimals);
            if (label.side) {
                json_.Integer(static_cast<std::int64_t>(*label.side));
            } else {
                json_.Null();
            }
            json_.EndArray();
        }
        json_.EndArray();
    }

    void Actors() {
        JsonWriter& json = json_;
        json.Key("actors");
        json.BeginArray();
        for (std::size_t k = 0; k < scene_.actors.size(); ++k) {
            const SceneActor& a = scene_.actors[k];
            pageIndex_.emplace(a.actor, static_cast<int>(k));
            json.BeginObject(true);
            json.Member("name", a.name);
            json.Member("outcome", OutcomeName(a.outcome));
            json.Member("note", a.note);
            json.Member("colour", a.colour);
            json.Key("r");
            json.Number(a.radius, kPlaceDecimals);
            json.Key("height");
            json.Number(a.height, kPlaceDecimals);
            json.Key("aim");
            json.Number(a.aimHeight, kPlaceDecimals);
            json.Key("start");
            Point(json, a.start);
            json.Key("end");
            Point(json, a.end);
            json.Member("outlier", a.outlier);
            json.Member("distance", a.distance);
            json.Member("yields", a.outcome == ActorOutcome::PassedOver);
            Labels("top", a.topLabel);
            Labels("side", a.sideLabel);
            json.EndObject();
        }
        json.EndArray();
    }

    int PageIndex(std::optional<std::size_t> actor) const {
        if (!actor) {
            return -1;
        }
        const auto found = pageIndex_.find(*actor);
        return found == pageIndex_.end() ? -1 : found->second;
    }

    void Projectiles() {
        JsonWriter& json = json_;
        json.Key("projectiles");
        json.BeginArray();
        for (std::size_t i = 0; i < scene_.projectiles.size(); ++i) {
            const SceneProjectile& p = scene_.projectiles[i];
            json.BeginObject(true);
            json.Member("id", p.id);
            json.Member("colour", p.colour);
            json.Member("steered", p.steered);
            json.Member("end", FlightName(p.end));
            Time(json, "endTime", p.endTime);
            json.Member("hitActor", p.hitActor ? static_cast<int>(*p.hitActor) : -1);
            json.Member("outcome", report_.projectiles[i].outcome);
            Time(json, "launchTime", p.launchTime);
            json.Key("launch");
            Point(json, p.launch);
            json.Key("endMarks");
            json.BeginArray();
            Point(json, p.endMark[0]);
            Point(json, p.endMark[1]);
            json.EndArray();
            json.Key("times");
            json.BeginArray();
            for (const double time : p.times) {
                json.Number(time, kTimeDecimals);
            }
            json.EndArray();
            json.Key("path");
            json.BeginArray();
            for (const ScenePoint& point : p.points) {
                json.Number(point.u, kPlaceDecimals);
                json.Number(point.v, kPlaceDecimals);
                json.Number(point.h, kPlaceDecimals);
            }
            json.EndArray();
            json.Key("targets");
            json.BeginArray();
            for (const int target : p.targets) {
                json.Integer(target);
            }
            json.EndArray();
            json.EndObject();
        }
        json.EndArray();
    }

    void Numbers() {
        JsonWriter& json = json_;
        json.Key("numbers");
        json.BeginObject();
        for (const View view : {View::Top, View::Side}) {
            json.Key(view == View::Top ? "top" : "side");
            json.BeginArray();
            for (const NumberSpot& spot : scene_.Numbers(view)) {
                json.BeginObject(true);
                json.Key("at");
                Point(json, spot.at);
                json.Key("dx");
                json.Number(spot.dx, kPixelDecimals);
                json.Key("dy");
                json.Number(spot.dy, kPixelDecimals);
                json.Member("anchor", spot.endAnchored ? "end" : "start");
                json.Member("colour", spot.colour);
                json.Key("texts");
                json.BeginArray();
                for (const NumberSpot::Text& text : spot.texts) {
                    json.BeginArray();
                    json.Number(text.time, kTimeDecimals);
                    json.String(text.text);
                    json.EndArray();
                }
                json.EndArray();
                json.EndObject();
            }
            json.EndArray();
        }
        json.EndObject();
    }

    void Timeline() {
        JsonWriter& json = json_;
        json.Key("targets");
        json.BeginArray(true);
        for (const Scene::Target& target : scene_.targets) {
            json.BeginArray();
            json.Number(target.time, kTimeDecimals);
            json.Integer(target.actor);
            json.EndArray();
        }
        json.EndArray();
        json.Key("homing");
        json.BeginArray(true);
        for (const double time : scene_.homingSwitches) {
            json.Number(time, kTimeDecimals);
        }
        json.EndArray();
    }

    // For the actors drawn, each shot's verdict; the texts once, by number.
    void Shots() {
        JsonWriter& json = json_;
        std::map<std::string, int> verdictIds;
        std::vector<const std::string*> verdicts;
        json.Key("shots");
        json.BeginArray();
        for (const ShotReport& shot : report_.shots) {
            json.BeginObject(true);
            Time(json, "time", shot.time);
            json.Member("what", shot.what);
            json.Member("brief", shot.brief);
            json.Member("scanned", shot.selection == Selection::Nearest);
            json.Key("verdicts");
            json.BeginArray();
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
                    json.Integer(actor);
                    json.Integer(it->second);
                }
            }
            json.EndArray();
            json.EndObject();
        }
        json.EndArray();
        json.Key("verdictTexts");
        json.BeginArray(true);
        for (const std::string* verdict : verdicts) {
            json.String(*verdict);
        }
        json.EndArray();
    }

    void StoryLines() {
        JsonWriter& json = json_;
        json.Key("story");
        json.BeginArray();
        for (const StoryLine& line : Story(report_)) {
            json.BeginObject(true);
            Time(json, "time", line.time);
            json.Member("kind", StoryKindName(line.kind));
            json.Member("projectile", line.projectile);
            json.Member("colour", line.projectile != 0 ? ProjectileColour(line.projectile) : "");
            json.Member("text", line.first);
            json.Member("more", line.second);
            json.EndObject();
        }
        json.EndArray();
    }

    void Legends() {
        JsonWriter& json = json_;
        json.Key("legend");
        json.BeginArray();
        for (const LegendEntry& entry : Legend()) {
            json.BeginObject(true);
            json.Member("symbol", entry.symbol);
            json.Member("colour", entry.colour);
            json.Member("dash", entry.dash);
            json.Member("text", entry.text);
            json.EndObject();
        }
        json.EndArray();
    }

    const Report& report_;
    Scene scene_;
    JsonWriter& json_;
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
    return WrittenText([&report](TextWriter& out) {
        JsonWriter json(out, JsonFor::PageScript);
        DataWriter(report, json).Write();
    });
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
