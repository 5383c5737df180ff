/*
 * Writes the replay page. The compiled template is copied out with four markers replaced by the
 * carried scenario, the page style, the page script and a JSON data object. DataWriter builds the
 * scene from the report once, when it is constructed, and Write emits the data's members in a
 * fixed order. Actors records the map from playback actors to page actors that Shots reads, so
 * Actors must run before Shots.
 */
#include "sandbox/picture/replay_page.h"

#include <iterator>
#include <map>
#include <utility>

#include "sandbox/common/carried_scenario.h"
#include "sandbox/common/json_writer.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text_writer.h"
#include "sandbox/picture/figures_json.h"
#include "sandbox/picture/legend.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/replay_assets.h"
#include "sandbox/picture/scene.h"
#include "sandbox/picture/scene_style.h"
#include "sandbox/report/story.h"

namespace sandbox {
namespace {

// Times to the microsecond, pixels to a thousandth: what the page can show.
constexpr int kTimeDecimals = 6;
// The frame ranges and the axes' origin are also written at this precision, although they are in
// game units.
constexpr int kPixelDecimals = 3;
constexpr int kStyleDecimals = 6;

void Time(JsonWriter& json, std::string_view key, double time) {
    json.Key(key);
    json.Number(time, kTimeDecimals);
}

const char* StoryTopicName(StoryTopic topic) {
    switch (topic) {
    case StoryTopic::Log:
        return "log";
    case StoryTopic::Companion:
        return "companion";
    case StoryTopic::Press:
        return "press";
    case StoryTopic::Notification:
        return "notification";
    case StoryTopic::Shot:
        return "shot";
    }
    // This is reached only for a value outside the listed topics, which is then named "log".
    return "log";
}

// The style table's entries, each written as its type is.
void StyleValue(JsonWriter& json, double value) {
    json.Number(value, kStyleDecimals);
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
// Arrays are written element by element through the overload for their element type, so an array
// of places becomes an array of objects.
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
// VEERBOLT_SCENE_STYLE expands this macro once per style entry. Only entries whose reader is Page
// are written, keyed by the entry's own name, and the value's type picks the StyleValue overload.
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
    // BuildScene runs once here, and every section of Write reads its result.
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
        json.Key("gridNumberWidth");
        json.Number(scene_.gridNumberWidth, kPixelDecimals);
        json.Key("gridSteps");
        json.BeginArray(true);
        // The page gets the same list that RoundStep searches.
        for (const double step : RoundSteps()) {
            json.Number(step, kPixelDecimals);
        }
        json.EndArray();
        Style(json);
        WriteFigures(json, MomentFigures(scene_));
        // Actors must come before Shots, because Shots looks up the page indices that Actors
        // records.
        Homing();
        Actors();
        Shots();
        StoryLines();
        Legends();
        json.EndObject();
    }

private:
    // For the inspector: each drawn actor's name, outcome and distance.
    void Actors() {
        JsonWriter& json = json_;
        json.Key("actors");
        json.BeginArray();
        for (std::size_t k = 0; k < scene_.actors.size(); ++k) {
            const SceneActor& a = scene_.actors[k];
            // The key is the actor's playback index. emplace keeps the first page index if two
            // drawn actors share a key.
            pageIndex_.emplace(a.actor, static_cast<int>(k));
            json.BeginObject(true);
            json.Member("name", a.name);
            json.Member("outcome", OutcomeName(a.outcome));
            json.Member("distance", a.distance);
            json.EndObject();
        }
        json.EndArray();
    }

    // Returns -1 when the candidate has no actor or its actor is not drawn, and Shots then skips
    // it.
    int PageIndex(std::optional<std::size_t> actor) const {
        if (!actor) {
            return -1;
        }
        const auto found = pageIndex_.find(*actor);
        return found == pageIndex_.end() ? -1 : found->second;
    }

    // Each switch of homing as the game's notification recorded it: its time, and whether homing
    // is off from then on.
    void Homing() {
        JsonWriter& json = json_;
        json.Key("homing");
        json.BeginArray(true);
        for (const Scene::HomingSwitch& change : scene_.homingSwitches) {
            json.BeginArray(true);
            json.Number(change.time, kTimeDecimals);
            json.Bool(change.off);
            json.EndArray();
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
            // Only shots whose selection is Nearest list verdicts; for the others the array stays
            // empty.
            if (shot.selection == Selection::Nearest) {
                for (const Candidate& c : shot.record->candidates) {
                    const int actor = c.isActor ? PageIndex(c.actor) : -1;
                    if (actor < 0) {
                        continue;
                    }
                    // Equal verdict texts share one id: the map gives each new text the next
                    // number, and verdicts points at the map's key, which stays valid as a
                    // std::map grows. Each verdict is written as two flat integers, actor then
                    // text id. For example, two shots with the same verdict for page actor 0 both
                    // write 0, 0, and verdictTexts holds the text once.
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
            json.Member("kind", StoryTopicName(line.topic)); // the page's key, and a CSS class
            json.Member("projectile", line.projectile);
            // Projectile 0 means the line has no projectile, so it gets an empty colour.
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
        // momentOnly is not written, so the page receives every entry.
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
    // Filled by Actors and read through PageIndex.
    std::map<std::size_t, int> pageIndex_; // playback actor → page actor
};

} // namespace

// Each pass finds the earliest marker left in the template, copies the text before it, then writes
// that marker's content straight to the output. The template view moves past the marker, so the
// content written in its place is never scanned, and a marker that appears twice is replaced
// twice.
void WriteReplayHtml(const Report& report, TextWriter& out) {
    // The template's markers, each in its place; what replaces them is never searched again.
    const std::string_view markers[] = {"<!--@scenario@-->", "/*@style@*/", "/*@script@*/",
                                        "/*@data@*/"};
    std::string_view page = ReplayTemplate();
    for (;;) {
        std::size_t at = std::string_view::npos, which = 0;
        for (std::size_t m = 0; m < std::size(markers); ++m) {
            // A later marker replaces the current choice only when it is found strictly earlier in
            // the page; an absent one returns npos and never does.
            if (const std::size_t found = page.find(markers[m]); found < at) {
                at = found;
                which = m;
            }
        }
        // When no marker is left, at is npos, so substr copies the whole rest of the template
        // before returning.
        out.Text() += page.substr(0, at);
        if (at == std::string_view::npos) {
            return;
        }
        page.remove_prefix(at + markers[which].size());
        switch (which) {
        case 0: {
            const ScenarioSource& source = report.scenario().source;
            WriteCarriedScenario(out, source.text, source.fileName);
            break;
        }
        case 1:
            out.Text() += ReplayStyle();
            break;
        case 2:
            out.Text() += ReplayScript();
            break;
        default: {
            // Marker 3, the data marker, lands here.
            JsonWriter json(out, JsonFor::PageScript);
            DataWriter(report, json).Write();
            break;
        }
        }
        out.Checkpoint();
    }
}

} // namespace sandbox
