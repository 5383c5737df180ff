// The animated picture as a browser shows it. Opened as a document and paused at moments of its
// play, it draws each flying projectile where the CSV has it then, through the picture's own grid,
// and every mark, path and text of its views where the picture of that moment (--svg-at) draws
// them; once it has played, it is the still picture (--svg), pixel for pixel. Shown through <img>
// in a page whose content security policy allows images alone, as an image proxy serves it, it
// plays on the wall clock and ends on the still picture there too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "csv_reader.h"
#include "headless_browser.h"
#include "sandbox_process.h"
#include "xml_document.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

// Once loaded, pauses the animation at each moment (seconds of its play) and lists in a
// <desc id="probe"> every item drawn in each view: its shape and key, the centre and size of its
// box in pixels from the view's top-left corner, and for a trajectory where its stroke ends (the
// animated picture draws a trail's whole path, dashed to show as much of it as has been flown).
// Besides, everything drawn anywhere, with its box and how it is painted.
constexpr const char* kProbe = R"(<script><![CDATA[
window.addEventListener("load", async () => {
  const svg = document.documentElement;
  svg.pauseAnimations();
  const revealed = (path) => {
    let reveal = path;
    for (let e = path.parentNode; e !== svg; e = e.parentNode) {
      const mask = e.getAttribute("mask");
      if (mask) reveal = document.getElementById(mask.slice(5, -1)).querySelector("path");
    }
    const style = getComputedStyle(reveal);
    const dash = parseFloat(style.strokeDasharray);
    const whole = path.getTotalLength();
    return dash >= whole ? dash - parseFloat(style.strokeDashoffset) : whole;
  };
  const moments = [];
  for (const t of MOMENTS) {
    svg.setCurrentTime(t);
    await new Promise((done) => setTimeout(done, 0));
    const views = {};
    for (const view of ["top", "side"]) {
      const group = document.getElementById(view + "-view");
      const left = Number(group.dataset.plotX), top = Number(group.dataset.plotY);
      views[view] = [...group.querySelectorAll("[data-key]")]
        .filter((e) => e.getClientRects().length > 0)
        .map((e) => {
          const box = e.getBoundingClientRect();
          const item = { key: e.dataset.key, shape: e.dataset.shape,
                         x: box.x + box.width / 2 - left, y: box.y + box.height / 2 - top,
                         width: box.width, height: box.height };
          if (e.classList.contains("trajectory")) {
            const end = e.getPointAtLength(Math.max(0, revealed(e)));
            item.end = [end.x - left, end.y - top];
          }
          return item;
        });
    }
    views.all = [...svg.querySelectorAll("text, path, rect, circle, line")]
      .filter((e) => e.getClientRects().length > 0 && !e.closest("mask, clipPath, marker"))
      .map((e) => {
        const box = e.getBoundingClientRect(), style = getComputedStyle(e);
        return [e.tagName, e.textContent, box.x, box.y, box.width, box.height, style.fill,
                style.fillOpacity, style.stroke, style.strokeWidth, style.strokeDasharray,
                style.fontSize, style.fontWeight, style.textAnchor].join(" ");
      });
    moments.push(views);
  }
  const probe = document.createElementNS("http://www.w3.org/2000/svg", "desc");
  probe.id = "probe";
  probe.textContent = JSON.stringify(moments);
  svg.append(probe);
});
]]></script>
)";

// The picture's transform, read off its own grid: each view's lines against the numbers they
// carry. The scenarios here have the player at the origin facing +y: ahead is +y, left is -x.
struct Axes {
    double scale = 0.0;
    double x0 = 0.0;                  // the forward axis's 0, from each view's left edge
    double topY0 = 0.0, sideY0 = 0.0; // the other axis's 0, from each view's top edge

    std::pair<double, double> At(const FlightSample& p, const std::string& view) const {
        const double y0 = view == "top" ? topY0 : sideY0;
        return {x0 + p.y * scale, y0 - (view == "top" ? -p.x : p.z) * scale};
    }
};

Axes ReadAxes(const XmlElement& svg) {
    Axes axes;
    for (const std::string view : {"top", "side"}) {
        const XmlElement& group = *svg.FindById(view + "-view");
        const double left = std::stod(group.Attribute("data-plot-x"));
        const double top = std::stod(group.Attribute("data-plot-y"));
        // The lines and, in the group after them, their numbers, in the same order.
        std::vector<const XmlElement*> lines, numbers;
        for (std::size_t i = 0; i + 1 < group.children.size(); ++i) {
            const XmlElement& g = *group.children[i];
            if (g.name == "g" && !g.children.empty() && g.children[0]->name == "line") {
                for (const auto& line : g.children) {
                    lines.push_back(line.get());
                }
                for (const auto& number : group.children[i + 1]->children) {
                    numbers.push_back(number.get());
                }
            }
        }
        EXPECT_EQ(lines.size(), numbers.size()) << view;
        std::vector<std::pair<double, double>> ahead, across; // (value, pixels)
        for (std::size_t i = 0; i < lines.size() && i < numbers.size(); ++i) {
            const XmlElement& line = *lines[i];
            const double value = std::stod(numbers[i]->text);
            if (line.Attribute("x1") == line.Attribute("x2")) {
                ahead.emplace_back(value, std::stod(line.Attribute("x1")) - left);
            } else {
                across.emplace_back(value, std::stod(line.Attribute("y1")) - top);
            }
        }
        EXPECT_FALSE(across.empty()) << view;
        if (view == "top") {
            EXPECT_GE(ahead.size(), 2u);
            axes.scale = (ahead.back().second - ahead.front().second) /
                         (ahead.back().first - ahead.front().first);
            axes.x0 = ahead.front().second - ahead.front().first * axes.scale;
        }
        const double y0 = across.front().second + across.front().first * axes.scale;
        (view == "top" ? axes.topY0 : axes.sideY0) = y0;
    }
    return axes;
}

// How long the animation plays: the length of the <set> that shows its moving layer.
double PlaySeconds(const std::string& svg) {
    const std::string shown = "to=\"inline\" begin=\"0s\" dur=\"";
    const std::size_t at = svg.find(shown);
    return at == std::string::npos ? 0.0 : std::stod(svg.substr(at + shown.size()));
}

json Probe(const std::string& dom) {
    const std::size_t open = dom.find("<desc id=\"probe\">");
    if (open == std::string::npos) {
        return nullptr;
    }
    const std::size_t start = open + 17;
    std::string text = dom.substr(start, dom.find("</desc>", start) - start);
    for (const auto& [entity, character] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, entity.size(), character);
        }
    }
    return json::parse(text, nullptr, false);
}

std::string Described(const json& item) {
    std::ostringstream out;
    out << item["shape"].get<std::string>() << " '" << item["key"].get<std::string>() << "' at "
        << item["x"] << "," << item["y"];
    return out.str();
}

// Within a pixel: the picture's tenths, and the keyframes' tolerance of one of them.
constexpr double kPixel = 1.0;

class AnimatedPicture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeadlessBrowser::Find().has_value())
            << "chromium is not installed (apt-get install chromium); the picture's tests need it";
        scratch_ = fs::path(VEERBOLT_REPLAY_SCRATCH) / "animated-picture-test";
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        browser_.emplace(scratch_ / "browser");
    }
    void TearDown() override {
        browser_.reset();
        fs::remove_all(scratch_);
    }

    // Plays a scenario ("" for the built-in one) into animated.svg, still.svg, flights.csv and
    // report.json.
    void Play(const std::string& scenario) {
        arguments_.clear();
        if (!scenario.empty()) {
            arguments_.push_back(process_.Write("scenario.json", scenario).string());
        }
        std::vector<std::string> arguments = arguments_;
        for (const char* more : {"--animated-svg", "animated.svg", "--svg", "still.svg", "--csv",
                                 "flights.csv", "--json", "report.json", "--quiet"}) {
            arguments.emplace_back(more);
        }
        const ProgramRun run = process_.Start(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        animated_ = ReadText(process_.Folder() / "animated.svg");
        seconds_ = PlaySeconds(animated_);
        ASSERT_GT(seconds_, 0.0) << "no play found";
    }

    // The file, paused at each moment of its play, as the probe lists what it drew.
    json Paused(const std::string& svg, const std::vector<double>& moments,
                const std::string& name) {
        std::ostringstream list;
        list << "[";
        for (std::size_t i = 0; i < moments.size(); ++i) {
            list << (i == 0 ? "" : ", ") << moments[i];
        }
        list << "]";
        std::string probe = kProbe;
        probe.replace(probe.find("MOMENTS"), 7, list.str());
        std::string copy = svg;
        copy.insert(copy.rfind("</svg>"), probe);
        const json probed = Probe(browser_->DumpDom(FileUrl(process_.Write(name, copy), "")));
        EXPECT_TRUE(probed.is_array()) << "the probe did not run in " << name;
        return probed.is_array() ? probed : json::array();
    }

    // At each moment of game time: every projectile's dot where the CSV has it, and every item of
    // the views where the picture of that moment draws it.
    void ExpectPlayedAsRecorded(const std::vector<double>& moments) {
        const double duration = [&] {
            const XmlParse still = ParseXml(ReadText(process_.Folder() / "still.svg"));
            const std::string note = still.root->FindById("moment")->text; // "10.00 s of ..."
            return std::stod(note);
        }();
        const double speed = duration / seconds_;
        std::vector<double> played;
        for (const double t : moments) {
            played.push_back(t / speed);
        }
        const json drawn = Paused(animated_, played, "paused.svg");
        ASSERT_EQ(drawn.size(), moments.size());
        const XmlParse still = ParseXml(ReadText(process_.Folder() / "still.svg"));
        ASSERT_NE(still.root, nullptr) << still.error;
        const Axes axes = ReadAxes(*still.root);
        const auto tracks = FlightTracks(ReadText(process_.Folder() / "flights.csv"));
        ASSERT_FALSE(tracks.empty());
        // A hit ends a flight inside its last update; the CSV has it where it stopped.
        std::map<int, double> hits;
        const json report = json::parse(ReadText(process_.Folder() / "report.json"));
        for (const json& p : report["projectiles"]) {
            if (p["flight"] == "hit") {
                hits[p["id"].get<int>()] = p["endTime"].get<double>();
            }
        }

        for (std::size_t m = 0; m < moments.size(); ++m) {
            const double t = moments[m];
            SCOPED_TRACE("t=" + std::to_string(t));
            for (const std::string view : {"top", "side"}) {
                SCOPED_TRACE(view + " view");
                const json& items = drawn[m][view];
                std::map<std::pair<std::string, int>, std::pair<double, double>> marks;
                for (const json& item : items) {
                    const std::string key = item["key"];
                    if (key.rfind("projectile ", 0) == 0 && item["shape"] != "path") {
                        marks[{item["shape"], std::stoi(key.substr(11))}] = {item["x"], item["y"]};
                    }
                }
                auto expectAt = [&](const std::string& shape, int id, const FlightSample& place) {
                    const auto found = marks.find({shape, id});
                    ASSERT_NE(found, marks.end()) << "no " << shape << " of projectile " << id;
                    const auto [x, y] = axes.At(place, view);
                    EXPECT_NEAR(found->second.first, x, kPixel) << shape << " of " << id;
                    EXPECT_NEAR(found->second.second, y, kPixel) << shape << " of " << id;
                };
                for (const auto& [id, track] : tracks) {
                    const bool hit = hits.count(id) != 0;
                    if (hit && t >= hits[id]) {
                        expectAt("cross", id, track.back());
                        EXPECT_EQ(marks.count({"dot", id}), 0u) << "projectile " << id;
                    } else if (track.front().time <= t && t < track.back().time) {
                        expectAt("dot", id, PlaceAt(track, t));
                    } else if (t < track.front().time) {
                        EXPECT_EQ(marks.count({"dot", id}), 0u) << "projectile " << id;
                    }
                }
            }
            ExpectAsTheMomentPictureDraws(t, drawn[m]);
        }
    }

    void ExpectAsTheMomentPictureDraws(double t, const json& drawn) {
        char moment[32];
        std::snprintf(moment, sizeof moment, "%.4f", t);
        std::vector<std::string> arguments = arguments_;
        arguments.insert(arguments.end(), {"--svg", "moment.svg", "--svg-at", moment, "--quiet"});
        ASSERT_EQ(process_.Start(arguments).exitCode, 0);
        const json expected =
            Paused(ReadText(process_.Folder() / "moment.svg"), {0.0}, "moment-probed.svg");
        ASSERT_EQ(expected.size(), 1u);
        for (const std::string view : {"top", "side"}) {
            SCOPED_TRACE(view + " view");
            EXPECT_FALSE(expected[0][view].empty());
            std::multimap<std::string, json> left;
            for (const json& item : drawn[view]) {
                left.emplace(
                    item["shape"].get<std::string>() + " " + item["key"].get<std::string>(), item);
            }
            for (const json& item : expected[0][view]) {
                const auto range = left.equal_range(item["shape"].get<std::string>() + " " +
                                                    item["key"].get<std::string>());
                auto match = range.first;
                auto near = [&](const json& a) {
                    if (item.contains("end")) {
                        return std::hypot(a["end"][0].get<double>() - item["end"][0].get<double>(),
                                          a["end"][1].get<double>() -
                                              item["end"][1].get<double>()) <= kPixel;
                    }
                    return std::abs(a["x"].get<double>() - item["x"].get<double>()) <= kPixel &&
                           std::abs(a["y"].get<double>() - item["y"].get<double>()) <= kPixel &&
                           std::abs(a["width"].get<double>() - item["width"].get<double>()) <=
                               kPixel &&
                           std::abs(a["height"].get<double>() - item["height"].get<double>()) <=
                               kPixel;
                };
                while (match != range.second && !near(match->second)) {
                    ++match;
                }
                if (match == range.second) {
                    ADD_FAILURE() << "the animation drew no " << Described(item)
                                  << (item.contains("end") ? " ending at " + item["end"].dump()
                                                           : "");
                    continue;
                }
                left.erase(match);
            }
            for (const auto& [what, item] : left) {
                ADD_FAILURE() << "the picture of the moment drew no " << Described(item);
            }
        }
    }

    fs::path scratch_;
    SandboxProcess process_;
    std::optional<HeadlessBrowser> browser_;
    std::vector<std::string> arguments_; // the scenario, if any
    std::string animated_;
    double seconds_ = 0.0;
};

// The built-in scenario plays at game speed: a launch, the first arrow steered at the walking
// wolf and its hit, the missile that qualifies for nothing, the arrow with homing off and the last
// one.
TEST_F(AnimatedPicture, DrawsEachMomentOfTheBuiltInScenarioAsRecorded) {
    Play("");
    EXPECT_EQ(seconds_, 10.0);
    ExpectPlayedAsRecorded({0.2205, 0.5071, 0.5751, 2.2043, 6.2125, 9.4211});
}

// A scenario of 30 s plays in 12, two and a half times as fast; its wolf walks, is chased by a
// slow spell that turns to follow it, and the name goes with it.
TEST_F(AnimatedPicture, PlaysALongerScenarioFasterAndStillAsRecorded) {
    Play(R"({"duration": 30,
        "actors": [{"name": "wolf", "position": [-1500, 1500, 0], "velocity": [100, 0, 0]},
                   {"name": "post", "position": [600, 900, 0], "typeCode": 31}],
        "spells": [{"name": "firebolt"}],
        "timeline": [{"at": 0, "type": "message"},
                     {"at": 4, "type": "cast", "spell": "firebolt", "speed": 300},
                     {"at": 20, "type": "shoot"}]})");
    EXPECT_EQ(seconds_, 12.0);
    ExpectPlayedAsRecorded({4.5123, 6.7531, 9.4033, 20.2066});
}

// Once it has played, everything it draws is what the still picture draws, where it draws it and
// painted alike; and before, it drew something else.
TEST_F(AnimatedPicture, EndsOnTheStillPicture) {
    Play("");
    const json played = Paused(animated_, {seconds_ / 2.0, seconds_ + 1.0}, "ended.svg");
    const json still = Paused(ReadText(process_.Folder() / "still.svg"), {0.0}, "still-probed.svg");
    ASSERT_EQ(played.size(), 2u);
    ASSERT_EQ(still.size(), 1u);
    EXPECT_GT(still[0]["all"].size(), 100u);
    EXPECT_EQ(played[1]["all"], still[0]["all"]);
    EXPECT_NE(played[0]["all"], still[0]["all"]);
}

// As an image proxy or a sandboxed viewer serves it: an <img> in a page that allows images from
// its own place and nothing else. It plays (early, it differs from its end) and ends on the still
// picture shown the same way; a page without the image looks different again.
TEST_F(AnimatedPicture, PlaysAsAnImageUnderAPolicyThatAllowsOnlyImages) {
    Play("");
    auto page = [&](const std::string& name, const std::string& image) {
        return FileUrl(process_.Write(name, "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                            "<meta http-equiv=\"Content-Security-Policy\" "
                                            "content=\"default-src 'none'; img-src 'self'\">"
                                            "</head><body>" +
                                                image + "</body></html>\n"),
                       "");
    };
    const std::string animated = page("animated.html", "<img src=\"animated.svg\" width=\"1000\">");
    const std::string still = page("still.html", "<img src=\"still.svg\" width=\"1000\">");
    const std::string empty = page("empty.html", "");
    const fs::path early = scratch_ / "early.png", late = scratch_ / "late.png";
    ASSERT_TRUE(browser_->ScreenshotsAfter(animated, {{3.0, early}, {seconds_ + 2.0, late}}));
    ASSERT_TRUE(browser_->ScreenshotsAfter(still, {{2.0, scratch_ / "still.png"}}));
    ASSERT_TRUE(browser_->ScreenshotsAfter(empty, {{1.0, scratch_ / "empty.png"}}));
    const std::string end = ReadText(late);
    EXPECT_TRUE(end == ReadText(scratch_ / "still.png"))
        << "the image did not end on the still one";
    EXPECT_FALSE(end == ReadText(early)) << "the image did not play";
    EXPECT_FALSE(end == ReadText(scratch_ / "empty.png")) << "the image was not shown";
}

} // namespace
} // namespace sandbox_test
