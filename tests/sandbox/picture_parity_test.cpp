// The replay page and the picture of a moment draw one scene: opened at #t=T in headless chromium,
// the page reports (in its probe) every mark, path and text it drew; the SVG drawn with
// `--svg-at T` carries the same items, each element keyed with what it stands for and where its
// item stands in the view. Both must hold the same items: the same shapes for the same things, at
// the same places, in the same colours, with the same texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "headless_browser.h"
#include "page_probe.h"
#include "sandbox_process.h"
#include "xml_document.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

struct Item {
    std::string shape, key, colour, text;
    double x = 0.0, y = 0.0;
};

std::string Describe(const Item& item) {
    std::ostringstream out;
    out << item.shape << " '" << item.key << "' at " << item.x << "," << item.y << " "
        << item.colour << (item.text.empty() ? "" : " \"" + item.text + "\"");
    return out.str();
}

// The items a view of the SVG holds, by what they stand for (shape and key) in document order.
std::multimap<std::string, Item> SvgItems(const XmlElement& svg, const std::string& view) {
    std::multimap<std::string, Item> items;
    std::vector<const XmlElement*> elements;
    for (const char* tag : {"circle", "rect", "path", "text"}) {
        for (const XmlElement* e : svg.FindById(view)->Descendants(tag)) {
            elements.push_back(e);
        }
    }
    for (const XmlElement* e : elements) {
        const std::string shape = e->Attribute("data-shape");
        if (shape.empty() || (shape == "text" && e->Attribute("fill") == "none")) {
            continue; // a halo or an underlay: part of an item already read
        }
        Item item{shape, e->Attribute("data-key"), "", e->text};
        item.colour = shape == "path" || shape == "ring" || shape == "cross" || shape == "circle"
                          ? e->Attribute("stroke")
                          : e->Attribute("fill");
        if (shape == "disc" && item.colour == "none") {
            item.colour = e->Attribute("stroke"); // an outline: its stroke is its colour
        }
        item.x = std::stod(e->Attribute("data-x"));
        item.y = std::stod(e->Attribute("data-y"));
        items.emplace(item.shape + " " + item.key, item);
    }
    return items;
}

std::multimap<std::string, Item> PageItems(const json& drawn) {
    std::multimap<std::string, Item> items;
    for (const json& i : drawn) {
        if (i["key"] == "hover") {
            continue;
        }
        Item item{i["shape"], i["key"], i["colour"], i.value("text", "")};
        if (item.shape == "path") {
            const json& points = i["points"];
            item.x = points[0];
            item.y = points[1];
        } else {
            item.x = i["x"];
            item.y = i["y"];
        }
        items.emplace(item.shape + " " + item.key, item);
    }
    return items;
}

class PictureParity : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HeadlessBrowser::Find().has_value())
            << "chromium is not installed (apt-get install chromium); the replay page's tests "
               "need it";
        scratch_ = fs::path(VEERBOLT_REPLAY_SCRATCH) / "picture-parity-test";
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    // The page of `scenario` ("" for the built-in one) and the picture of each moment, compared.
    void ExpectTheSameAt(const std::string& scenario, const std::vector<double>& moments) {
        std::vector<std::string> arguments{"--html", "page.html", "--quiet"};
        if (!scenario.empty()) {
            arguments.insert(arguments.begin(), process_.Write("scenario.json", scenario).string());
        }
        ASSERT_EQ(process_.Start(arguments).exitCode, 0);
        const HeadlessBrowser browser(scratch_);
        for (const double t : moments) {
            SCOPED_TRACE("t=" + std::to_string(t));
            char moment[32];
            std::snprintf(moment, sizeof moment, "%.4f", t);
            std::vector<std::string> svgArguments{"--svg", "moment.svg", "--svg-at", moment,
                                                  "--quiet"};
            if (!scenario.empty()) {
                svgArguments.insert(svgArguments.begin(),
                                    (process_.Folder() / "scenario.json").string());
            }
            const ProgramRun run = process_.Start(svgArguments);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const XmlParse svg = ParseXml(ReadText(process_.Folder() / "moment.svg"));
            ASSERT_NE(svg.root, nullptr) << svg.error;
            const json probe = PageProbe(browser.DumpDom(
                FileUrl(process_.Folder() / "page.html", std::string("#t=") + moment)));
            ASSERT_TRUE(probe.is_object()) << "the page did not run";
            ASSERT_EQ(probe["errors"], json::array());
            // The page's view is the picture's: fitted at the scene's own scale.
            ASSERT_DOUBLE_EQ(probe["camera"]["scale"].get<double>(),
                             probe["frameScale"].get<double>());
            const std::string note = svg.root->FindById("moment")->text;
            EXPECT_THAT(note, testing::HasSubstr(
                                  "grid every " +
                                  std::to_string(std::lround(probe["gridStep"].get<double>())) +
                                  " units"));
            for (const char* view : {"top", "side"}) {
                SCOPED_TRACE(std::string(view) + " view");
                auto fromSvg = SvgItems(*svg.root, std::string(view) + "-view");
                auto fromPage = PageItems(probe["items"][view]);
                EXPECT_FALSE(fromSvg.empty());
                for (const auto& [what, item] : fromSvg) {
                    const auto range = fromPage.equal_range(what);
                    auto match = range.first;
                    while (match != range.second && !(std::fabs(match->second.x - item.x) < 1.0 &&
                                                      std::fabs(match->second.y - item.y) < 1.0)) {
                        ++match;
                    }
                    if (match == range.second) {
                        ADD_FAILURE() << "the page drew no " << Describe(item);
                        continue;
                    }
                    EXPECT_EQ(match->second.colour, item.colour) << Describe(item);
                    EXPECT_EQ(match->second.text, item.text) << Describe(item);
                    fromPage.erase(match);
                }
                for (const auto& [what, item] : fromPage) {
                    ADD_FAILURE() << "the picture drew no " << Describe(item);
                }
            }
        }
    }

    fs::path scratch_;
    SandboxProcess process_;
};

// The built-in scenario: the walking wolf's name moving clear of the barrel's, arrows and spells
// in flight with their aim points, hits, the target's ring, the arrow with homing off, the end.
TEST_F(PictureParity, ThePageAndThePictureOfAMomentDrawTheSameScene) {
    ExpectTheSameAt("", {0.0, 0.205, 0.45, 0.575, 1.4, 2.2, 3.45, 6.2, 9.42, 10.0});
}

// A far actor marked at the edge, a shot straight up that leaves the view, a miss, and a crowd of
// names in a row.
TEST_F(PictureParity, EdgesMissesAndACrowdOfNamesAreDrawnAlike) {
    std::string row;
    for (int i = 0; i < 8; ++i) {
        row += R"(,{"name": "wolf)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(-400 + i * 100) + ", 1000, 0]}";
    }
    ExpectTheSameAt(R"({"duration": 3,
        "actors": [{"name": "sentry", "position": [90000, 800, 0]},
                   {"name": "perch", "position": [0, 700, 60000]})" +
                        row + R"(],
        "timeline": [{"at": 0, "type": "message"},
                     {"at": 0.1, "type": "press", "hold": 2.2},
                     {"at": 2.4, "type": "shoot", "direction": [0, 0.001, 1]},
                     {"at": 2.5, "type": "shoot", "direction": [1, 0.2, 0]}]})",
                    {0.5, 2.6, 3.0});
}

} // namespace
} // namespace sandbox_test
