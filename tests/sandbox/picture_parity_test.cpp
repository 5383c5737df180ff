// The replay page and the picture of a moment draw one scene: opened at #t=T in headless chromium,
// the page reports (in its probe) every mark, path and text it drew, with everything it painted
// it with; the SVG drawn with `--svg-at T` carries the same items, each element keyed with what it
// stands for. Both must hold the same items, alike in every attribute the SVG draws: place, size,
// height, corners and points, fill, see-through, outline and its width, dash, arrowhead, halo and
// its width, font, anchor and text. An attribute of the SVG that this test does not compare is a
// failure too, so that a new one cannot drift unseen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "extreme_scenarios.h"
#include "headless_browser.h"
#include "page_probe.h"
#include "sandbox_process.h"
#include "xml_document.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

// An item as it was drawn: its words (colours, dash, anchor, text) and its numbers (place, size,
// widths), each under the name the page's items give it, and its points (a path's, or a shape's
// corners), in pixels from the view's top-left corner.
struct Drawn {
    std::string shape, key;
    std::map<std::string, std::string> words;
    std::map<std::string, double> numbers;
    std::vector<double> points;
};

std::string Describe(const Drawn& item) {
    std::ostringstream out;
    out << item.shape << " '" << item.key << "'";
    for (const auto& [name, value] : item.numbers) {
        out << " " << name << "=" << value;
    }
    for (const auto& [name, value] : item.words) {
        out << " " << name << "=\"" << value << "\"";
    }
    return out.str();
}

std::vector<double> PathPoints(const std::string& d, double dx, double dy) {
    std::vector<double> points;
    std::string numbers = d;
    for (char& c : numbers) {
        if (c == 'M' || c == 'L' || c == 'z' || c == ',') {
            c = ' ';
        }
    }
    std::istringstream in(numbers);
    double x = 0.0, y = 0.0;
    while (in >> x >> y) {
        points.push_back(x - dx);
        points.push_back(y - dy);
    }
    return points;
}

double Number(const XmlElement& e, const std::string& attribute, double otherwise = 0.0) {
    const std::string value = e.Attribute(attribute);
    return value.empty() ? otherwise : std::stod(value);
}

// The attributes each element of a view may carry: each is read below.
const std::map<std::string, std::set<std::string>> kKnownAttributes = {
    {"circle",
     {"cx", "cy", "r", "fill", "fill-opacity", "stroke", "stroke-width", "stroke-dasharray"}},
    {"rect",
     {"x", "y", "width", "height", "fill", "fill-opacity", "stroke", "stroke-width",
      "stroke-dasharray"}},
    {"path",
     {"d", "fill", "stroke", "stroke-width", "stroke-linejoin", "stroke-dasharray", "marker-end",
      "class", "data-projectile"}},
    {"text",
     {"x", "y", "font-weight", "font-size", "text-anchor", "fill", "stroke", "stroke-width",
      "stroke-linejoin"}},
};

class SvgView {
public:
    SvgView(const XmlElement& svg, const std::string& view)
        : group_(*svg.FindById(view + "-view")), rootSize_(Number(svg, "font-size")) {
        left_ = std::stod(group_.Attribute("data-plot-x"));
        top_ = std::stod(group_.Attribute("data-plot-y"));
    }

    // The view's items, by what they stand for (shape and key), in document order.
    std::multimap<std::string, Drawn> Items() {
        Walk(group_);
        return std::move(items_);
    }

private:
    void Walk(const XmlElement& e) {
        for (const auto& child : e.children) {
            if (kKnownAttributes.count(child->name) != 0) {
                Read(*child);
            }
            Walk(*child);
        }
    }

    void Read(const XmlElement& e) {
        const std::string shape = e.Attribute("data-shape");
        if (shape.empty() && e.Attribute("stroke-width").empty()) {
            return; // the view's frame, the grid, the headings: not an item
        }
        for (const auto& [attribute, value] : e.attributes) {
            if (attribute.rfind("data-", 0) != 0 &&
                kKnownAttributes.at(e.name).count(attribute) == 0) {
                ADD_FAILURE() << "an attribute the test does not compare: " << e.name << " "
                              << attribute << "=\"" << value << "\"";
            }
        }
        if (shape.empty() || (shape == "text" && e.Attribute("fill") == "none")) {
            // A halo under a text, or a wider cross under a hit: part of the item that follows.
            halo_ = {e.Attribute("stroke"), Number(e, "stroke-width"), e.Attribute("d")};
            return;
        }
        Drawn item{shape, e.Attribute("data-key"), {}, {}, {}};
        if (shape == "text") {
            item.numbers["x"] = Number(e, "x") - left_;
            item.numbers["y"] = Number(e, "y") - top_;
            item.words["colour"] = e.Attribute("fill");
            item.words["text"] = e.text;
            item.words["anchor"] =
                e.Attribute("text-anchor").empty() ? "start" : e.Attribute("text-anchor");
            item.words["bold"] = e.Attribute("font-weight") == "bold" ? "bold" : "";
            item.numbers["fontSize"] = Number(e, "font-size", rootSize_);
            TakeHalo(item, e);
        } else if (e.name == "circle") {
            item.numbers["x"] = Number(e, "cx") - left_;
            item.numbers["y"] = Number(e, "cy") - top_;
            item.numbers["size"] = Number(e, "r");
        } else if (e.name == "rect") {
            item.numbers["size"] = Number(e, "width");
            item.numbers["tall"] = Number(e, "height");
            item.numbers["x"] = Number(e, "x") - left_ + item.numbers["size"] / 2.0;
            item.numbers["y"] = Number(e, "y") - top_ + item.numbers["tall"];
        } else {
            item.points = PathPoints(e.Attribute("d"), left_, top_);
            item.words["arrow"] = e.Attribute("marker-end").empty() ? "" : "arrow";
            if (shape == "cross") {
                TakeHalo(item, e);
            }
        }
        if (shape != "text") {
            item.words["fill"] = e.Attribute("fill");
            item.words["colour"] = e.Attribute("stroke");
            item.words["dash"] = e.Attribute("stroke-dasharray");
            item.numbers["opacity"] = Number(e, "fill-opacity", 1.0);
            item.numbers["width"] = Number(e, "stroke-width");
        }
        items_.emplace(shape + " " + item.key, std::move(item));
    }

    void TakeHalo(Drawn& item, const XmlElement& e) {
        EXPECT_FALSE(halo_.colour.empty()) << "no halo under " << item.key;
        EXPECT_EQ(halo_.d, e.Attribute("d")) << "the halo of " << item.key << " is elsewhere";
        item.words["halo"] = halo_.colour;
        item.numbers["haloWidth"] = halo_.width;
        halo_ = {};
    }

    const XmlElement& group_;
    double rootSize_;
    double left_ = 0.0, top_ = 0.0;
    struct {
        std::string colour;
        double width = 0.0;
        std::string d;
    } halo_;
    std::multimap<std::string, Drawn> items_;
};

// The page's items, read into what the SVG's elements of the same shapes draw.
std::multimap<std::string, Drawn> PageItems(const json& drawn) {
    std::multimap<std::string, Drawn> items;
    for (const json& i : drawn) {
        if (i["key"] == "hover") {
            continue;
        }
        Drawn item{i["shape"], i["key"], {}, {}, {}};
        const json& paint = i["paint"];
        const double x = i["x"], y = i["y"], size = i["size"], tall = i["tall"];
        const std::string& shape = item.shape;
        auto word = [&](const char* name) { return paint.value(name, std::string()); };
        if (shape == "text") {
            item.numbers["x"] = x;
            item.numbers["y"] = y;
            item.words["colour"] = word("colour");
            item.words["text"] = i["text"];
            item.words["anchor"] = i["anchor"];
            item.words["bold"] = paint.value("bold", false) ? "bold" : "";
            item.numbers["fontSize"] = paint.value("fontSize", 0.0);
        } else {
            const bool stroked = paint.value("width", 0.0) > 0.0;
            item.words["fill"] = word("fill");
            item.words["colour"] = stroked ? word("colour") : "";
            item.words["dash"] = word("dash");
            item.numbers["opacity"] = paint.value("opacity", 1.0);
            item.numbers["width"] = paint.value("width", 0.0);
            if (shape == "disc" || shape == "circle" || shape == "dot" ||
                (shape == "ring" && tall == 0.0)) {
                item.numbers["x"] = x;
                item.numbers["y"] = y;
                item.numbers["size"] = size;
            } else if (shape == "body" || shape == "ring") {
                item.numbers["x"] = x;
                item.numbers["y"] = y;
                item.numbers["size"] = size;
                item.numbers["tall"] = tall;
            } else {
                item.words["arrow"] = paint.value("arrow", false) ? "arrow" : "";
                if (shape == "path") {
                    item.points = i["points"].get<std::vector<double>>();
                } else if (shape == "triangle") {
                    const std::vector<double> corners = i["corners"];
                    for (std::size_t k = 0; k < corners.size(); ++k) {
                        item.points.push_back((k % 2 == 0 ? x : y) + corners[k]);
                    }
                } else if (shape == "diamond") {
                    item.points = {x + size, y, x, y - size, x - size, y, x, y + size};
                } else if (shape == "cross") {
                    item.points = {x - size, y - size, x + size, y + size,
                                   x - size, y + size, x + size, y - size};
                }
            }
        }
        if (shape == "text" || shape == "cross") {
            item.words["halo"] = word("halo");
            item.numbers["haloWidth"] = paint.value("haloWidth", 0.0);
        }
        items.emplace(shape + " " + item.key, std::move(item));
    }
    return items;
}

// Within what the SVG's tenths of a pixel and the page's tenths of a unit allow.
constexpr double kPixels = 0.15;

bool Near(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::fabs(a[k] - b[k]) > kPixels) {
            return false;
        }
    }
    return true;
}

// The page's item that stands where the picture's does (or whose path runs where it runs).
bool SamePlace(const Drawn& a, const Drawn& b) {
    if (!a.points.empty() || !b.points.empty()) {
        return Near(a.points, b.points);
    }
    return std::fabs(a.numbers.at("x") - b.numbers.at("x")) <= kPixels &&
           std::fabs(a.numbers.at("y") - b.numbers.at("y")) <= kPixels;
}

void ExpectAlike(const Drawn& page, const Drawn& picture) {
    EXPECT_EQ(page.words, picture.words) << Describe(picture);
    ASSERT_EQ(page.numbers.size(), picture.numbers.size()) << Describe(picture);
    for (const auto& [name, value] : picture.numbers) {
        ASSERT_EQ(page.numbers.count(name), 1u) << name << " of " << Describe(picture);
        EXPECT_NEAR(page.numbers.at(name), value, kPixels) << name << " of " << Describe(picture);
    }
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
            // The page's view is the picture's: fitted at the scene's own scale, in its font.
            ASSERT_DOUBLE_EQ(probe["camera"]["scale"].get<double>(),
                             probe["frameScale"].get<double>());
            EXPECT_EQ(probe["fontFamily"], svg.root->Attribute("font-family"));
            const std::string note = svg.root->FindById("moment")->text;
            EXPECT_THAT(note, testing::HasSubstr(
                                  "grid every " +
                                  std::to_string(std::lround(probe["gridStep"].get<double>())) +
                                  " units"));
            for (const char* view : {"top", "side"}) {
                SCOPED_TRACE(std::string(view) + " view");
                auto fromSvg = SvgView(*svg.root, view).Items();
                auto fromPage = PageItems(probe["items"][view]);
                EXPECT_FALSE(fromSvg.empty());
                for (const auto& [what, item] : fromSvg) {
                    const auto range = fromPage.equal_range(what);
                    auto match = range.first;
                    while (match != range.second && !SamePlace(match->second, item)) {
                        ++match;
                    }
                    if (match == range.second) {
                        ADD_FAILURE() << "the page drew no " << Describe(item);
                        continue;
                    }
                    ExpectAlike(match->second, item);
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

// A world of millions of units (grid numbers of seven digits, the player at the bottom of the side
// view) and a crowd of names, numbers and walkers: every label that one shows whole, the other
// shows whole too, and both leave out the same.
TEST_F(PictureParity, AWorldOfMillionsOfUnitsAndACrowdAreDrawnAlike) {
    ExpectTheSameAt(FarWorldScenario(), {0.3125, 0.6125, 3.0});
    ExpectTheSameAt(CrowdScenario(), {1.6125, 2.4625, 3.9125});
}

} // namespace
} // namespace sandbox_test
