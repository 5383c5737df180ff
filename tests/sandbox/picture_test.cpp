// The pictures of every shipped scenario: the SVG is well-formed XML with one trajectory path per
// projectile in each view, and the CSV has one row per projectile update that agrees with the
// report. The animated picture is an image and nothing more, the same bytes on every run, and one
// that would be too large is refused with its limit (animated_picture_test.cpp plays it).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "csv_reader.h"
#include "sandbox_process.h"
#include "xml_document.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

std::vector<std::string> ShippedScenarios() {
    std::vector<std::string> paths{""}; // the built-in one
    for (const auto& entry : fs::directory_iterator(VEERBOLT_SANDBOX_SCENARIOS)) {
        if (entry.path().extension() == ".json") {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void ExpectOnePathPerProjectile(const XmlElement& svg, const std::string& view,
                                std::size_t projectiles) {
    const XmlElement* group = svg.FindById(view);
    ASSERT_NE(group, nullptr) << view;
    std::multiset<std::string> ids;
    for (const XmlElement* path : group->Descendants("path")) {
        if (path->Attribute("class") == "trajectory") {
            ids.insert(path->Attribute("data-projectile"));
            EXPECT_THAT(path->Attribute("d"), testing::StartsWith("M"));
        }
    }
    std::multiset<std::string> expected;
    for (std::size_t id = 1; id <= projectiles; ++id) {
        expected.insert(std::to_string(id));
    }
    EXPECT_EQ(ids, expected) << view;
}

TEST(Pictures, EveryShippedScenarioDrawsOnePathPerProjectileAndOneCsvRowPerUpdate) {
    SandboxProcess process;
    for (const std::string& scenario : ShippedScenarios()) {
        SCOPED_TRACE(scenario.empty() ? "built-in scenario" : scenario);
        std::vector<std::string> arguments{"--svg", "p.svg", "--csv", "p.csv", "--json", "p.json"};
        if (!scenario.empty()) {
            arguments.insert(arguments.begin(), scenario);
        }
        const ProgramRun run = process.Start(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const json report = json::parse(ReadText(process.Folder() / "p.json"));
        const std::size_t projectiles = report["projectiles"].size();

        const XmlParse svg = ParseXml(ReadText(process.Folder() / "p.svg"));
        ASSERT_NE(svg.root, nullptr) << svg.error;
        EXPECT_EQ(svg.root->name, "svg");
        ExpectOnePathPerProjectile(*svg.root, "top-view", projectiles);
        ExpectOnePathPerProjectile(*svg.root, "side-view", projectiles);

        // Rows per projectile and steered rows per projectile, against the report.
        const auto csv = ParseCsv(ReadText(process.Folder() / "p.csv"));
        ASSERT_TRUE(csv.has_value()) << "the CSV does not parse";
        ASSERT_FALSE(csv->empty());
        EXPECT_EQ(csv->front(), (CsvRecord{"time", "projectile", "kind", "x", "y", "z", "vx", "vy",
                                           "vz", "steered", "target"}));
        std::map<int, int> rows;
        std::map<int, int> steered;
        std::map<int, std::set<std::string>> targets;
        for (std::size_t r = 1; r < csv->size(); ++r) {
            const CsvRecord& cells = (*csv)[r];
            ASSERT_EQ(cells.size(), 11u) << r;
            const int id = std::stoi(cells[1]);
            ++rows[id];
            steered[id] += cells[9] == "1" ? 1 : 0;
            // A target exactly where the plug-in steered.
            EXPECT_EQ(cells[10].empty(), cells[9] == "0") << r;
            if (!cells[10].empty()) {
                targets[id].insert(cells[10]);
            }
        }
        for (const json& p : report["projectiles"]) {
            const int id = p["id"];
            int steeredUpdates = 0;
            for (const json& stretch : p["steered"]) {
                steeredUpdates += stretch["updates"].get<int>();
            }
            EXPECT_EQ(rows[id], p["updates"].get<int>()) << "projectile " << id;
            EXPECT_EQ(steered[id], steeredUpdates) << "projectile " << id;
            std::set<std::string> steeredAt;
            for (const json& stretch : p["steered"]) {
                steeredAt.insert(stretch["target"].get<std::string>());
            }
            EXPECT_EQ(targets[id], steeredAt) << "projectile " << id;
        }
    }
}

TEST(Pictures, AHitIsMarkedWhereTheActorStoodWhenItWasHit) {
    SandboxProcess process;
    const ProgramRun run = process.Start({"--svg", "d.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const XmlParse svg = ParseXml(ReadText(process.Folder() / "d.svg"));
    ASSERT_NE(svg.root, nullptr) << svg.error;
    std::set<std::string> filled;
    for (const XmlElement* circle : svg.root->FindById("top-view")->Descendants("circle")) {
        if (circle->Attribute("fill") == "#d62728") {
            filled.insert(circle->Attribute("cx") + "," + circle->Attribute("cy"));
        }
    }
    // The bandit and the rock where they stand, the walking wolf at each of its three hits.
    EXPECT_EQ(filled.size(), 5u);
}

TEST(Pictures, NamesAreWrittenAsXmlText) {
    SandboxProcess process;
    process.Write("names.json", R"({"duration": 1,
        "actors": [{"name": "<wolf & \"cub\">", "position": [0, 800, 0]}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})");
    const ProgramRun run = process.Start({"names.json", "--svg", "names.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadText(process.Folder() / "names.svg");
    const XmlParse svg = ParseXml(text);
    EXPECT_NE(svg.root, nullptr) << svg.error;
    EXPECT_THAT(text, testing::HasSubstr("&lt;wolf &amp; &quot;cub&quot;&gt;"));
}

TEST(Pictures, AWorldTooLargeToDrawStillGivesAValidPicture) {
    // At the edge of what a scenario may hold, far beyond any scene: the picture draws what it can.
    SandboxProcess process;
    process.Write("huge.json", R"({"duration": 2,
        "actors": [{"name": "far", "position": [1e6, 1e6, 0], "velocity": [1e6, 0, 0]},
                   {"name": "near", "position": [0, 500, 0]}],
        "timeline": [{"at": 0, "type": "message"},
                     {"at": 0.1, "type": "shoot", "speed": 1e6}]})");
    const ProgramRun run = process.Start({"huge.json", "--svg", "huge.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadText(process.Folder() / "huge.svg");
    const XmlParse svg = ParseXml(text);
    EXPECT_NE(svg.root, nullptr) << svg.error;
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

TEST(Pictures, AFarActorAndAShotStraightUpLeaveThePictureItsShape) {
    // One actor far to the side, one high above, and an arrow shot straight up with homing off:
    // none may
    // stretch a view into a strip with the action in a corner.
    SandboxProcess process;
    process.Write("far.json", R"({"duration": 3,
        "actors": [{"name": "wolf", "position": [-200, 900, 0]},
                   {"name": "sentry", "position": [90000, 800, 0]},
                   {"name": "perch", "position": [0, 700, 60000]}],
        "timeline": [{"at": 0, "type": "message"},
                     {"at": 0.1, "type": "press", "hold": 2.2},
                     {"at": 2.4, "type": "shoot", "direction": [0, 0.001, 1]}]})");
    const ProgramRun run = process.Start({"far.json", "--svg", "far.svg"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = ReadText(process.Folder() / "far.svg");
    const XmlParse svg = ParseXml(text);
    ASSERT_NE(svg.root, nullptr) << svg.error;
    EXPECT_LE(std::stod(svg.root->Attribute("width")), 1500.0);
    EXPECT_LE(std::stod(svg.root->Attribute("height")), 1000.0);
    // The far actor is a marker at the edge with its distance, and the footer counts right.
    EXPECT_THAT(text, testing::HasSubstr("sentry 90,003 away"));
    EXPECT_THAT(text, testing::HasSubstr("perch 60,004 away"));
    EXPECT_THAT(text, testing::HasSubstr("1 projectile: 0 hit, 1 missed"));
    // The wolf keeps a readable size: the frame is not stretched to the sentry.
    const XmlElement* top = svg.root->FindById("top-view");
    ASSERT_NE(top, nullptr);
    bool wolfReadable = false;
    for (const XmlElement* circle : top->Descendants("circle")) {
        wolfReadable = wolfReadable || std::stod(circle->Attribute("r")) > 6.0;
    }
    EXPECT_TRUE(wolfReadable);
    // The axis numbers stand apart: along the side at least a line, along the bottom at least
    // the width of "-10000".
    for (const char* view : {"top-view", "side-view"}) {
        std::vector<double> sideways, ahead;
        for (const XmlElement* label : svg.root->FindById(view)->Descendants("text")) {
            if (label->Attribute("text-anchor") == "end" && label->Attribute("x") == "65.0") {
                sideways.push_back(std::stod(label->Attribute("y")));
            } else if (label->Attribute("text-anchor") == "middle" &&
                       !label->Attribute("x").empty()) {
                ahead.push_back(std::stod(label->Attribute("x")));
            }
        }
        for (auto* values : {&sideways, &ahead}) {
            std::sort(values->begin(), values->end());
            for (std::size_t i = 1; i < values->size(); ++i) {
                EXPECT_GE((*values)[i] - (*values)[i - 1], values == &sideways ? 12.0 : 36.0)
                    << view;
            }
        }
        EXPECT_GE(ahead.size(), 3u) << view;
    }
}

// Each actor's name as the picture writes it (black, bold), as a box of the width the layout
// reckons with, by view.
struct NameBox {
    std::string name;
    double left, top, right, bottom;
};

std::map<std::string, std::vector<NameBox>> NameBoxes(const XmlElement& svg) {
    std::map<std::string, std::vector<NameBox>> boxes;
    for (const char* view : {"top-view", "side-view"}) {
        for (const XmlElement* text : svg.FindById(view)->Descendants("text")) {
            if (text->Attribute("font-weight") != "bold" || text->Attribute("fill") != "#000000") {
                continue;
            }
            const double x = std::stod(text->Attribute("x")), y = std::stod(text->Attribute("y"));
            const double width = 7.2 * static_cast<double>(text->text.size()) + 2.0;
            const std::string anchor = text->Attribute("text-anchor");
            const double left = anchor == "end"      ? x - width
                                : anchor == "middle" ? x - width / 2.0
                                                     : x;
            boxes[view].push_back({text->text, left, y - 11.0, left + width, y + 3.0});
        }
    }
    return boxes;
}

TEST(Pictures, NamesNeverCoverEachOtherInEitherView) {
    // A row of actors at one distance ahead, which the side view sees one behind the other, and
    // every shipped scenario.
    std::string row;
    for (int i = 0; i < 12; ++i) {
        row += std::string(i == 0 ? "" : ",") + R"({"name": "wolf)" + std::to_string(i) +
               R"(", "position": [)" + std::to_string(-600 + i * 100) + ", 1000, 0]}";
    }
    SandboxProcess process;
    const fs::path rowScenario = process.Write(
        "row.json",
        R"({"duration": 1, "actors": [)" + row +
            R"(], "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})");
    std::vector<std::string> scenarios = ShippedScenarios();
    scenarios.push_back(rowScenario.string());
    for (const std::string& scenario : scenarios) {
        SCOPED_TRACE(scenario.empty() ? "built-in scenario" : scenario);
        std::vector<std::string> arguments{"--svg", "n.svg"};
        if (!scenario.empty()) {
            arguments.insert(arguments.begin(), scenario);
        }
        ASSERT_EQ(process.Start(arguments).exitCode, 0);
        const XmlParse svg = ParseXml(ReadText(process.Folder() / "n.svg"));
        ASSERT_NE(svg.root, nullptr) << svg.error;
        const auto boxes = NameBoxes(*svg.root);
        EXPECT_FALSE(boxes.empty());
        for (const auto& [view, names] : boxes) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                for (std::size_t j = i + 1; j < names.size(); ++j) {
                    const NameBox& a = names[i];
                    const NameBox& b = names[j];
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom &&
                                 b.top < a.bottom)
                        << view << " view: " << a.name << " and " << b.name;
                }
            }
        }
    }
}

// A moment within a microsecond past the end is the end, as the scenario's times are compared.
TEST(Pictures, AMomentWithinAMicrosecondOfTheEndIsTheEnd) {
    SandboxProcess process;
    ASSERT_EQ(process.Start({"--svg", "end.svg", "--svg-at", "10"}).exitCode, 0);
    ASSERT_EQ(process.Start({"--svg", "past.svg", "--svg-at", "10.0000004"}).exitCode, 0);
    EXPECT_EQ(ReadText(process.Folder() / "past.svg"), ReadText(process.Folder() / "end.svg"));
}

// The picture of a moment shows a projectile from the moment it is launched to the moment it ends,
// as the report gives them: nothing of it a quarter of a step before its launch, its dot a quarter
// after; its dot a quarter of a step before its end, its cross or circle a quarter after.
TEST(Pictures, AMomentShowsAProjectileFromItsLaunchToItsEnd) {
    SandboxProcess process;
    ASSERT_EQ(process.Start({"--json", "r.json"}).exitCode, 0);
    const json report = json::parse(ReadText(process.Folder() / "r.json"));
    const double quarter = report["timeStep"].get<double>() / 4.0;
    auto shapesAt = [&](double t, int id) {
        char moment[32];
        std::snprintf(moment, sizeof moment, "%.6f", t);
        EXPECT_EQ(process.Start({"--svg", "m.svg", "--svg-at", moment}).exitCode, 0);
        const XmlParse svg = ParseXml(ReadText(process.Folder() / "m.svg"));
        std::set<std::string> shapes;
        for (const char* tag : {"circle", "path"}) {
            for (const XmlElement* e : svg.root->FindById("top-view")->Descendants(tag)) {
                if (e->Attribute("data-key") == "projectile " + std::to_string(id)) {
                    shapes.insert(e->Attribute("data-shape"));
                }
            }
        }
        return shapes;
    };
    for (const json& p : report["projectiles"]) {
        const int id = p["id"];
        SCOPED_TRACE("projectile " + std::to_string(id));
        const double launch = p["launchTime"], end = p["endTime"];
        EXPECT_TRUE(shapesAt(launch - quarter, id).empty());
        EXPECT_EQ(shapesAt(launch + quarter, id), (std::set<std::string>{"path", "dot"}));
        EXPECT_EQ(shapesAt(end - quarter, id), (std::set<std::string>{"path", "dot"}));
        EXPECT_EQ(shapesAt(end + quarter, id), (std::set<std::string>{"path", "cross"}));
    }
}

// The story tells each press of the toggle control as it was played: one that the scenario's end
// cuts short, as cut there.
TEST(Pictures, APressPastTheEndIsToldAsCutShort) {
    SandboxProcess process;
    process.Write("s.json", R"({"duration": 1.5, "timeline": [
        {"at": 0, "type": "press", "hold": 0.5}, {"at": 1, "type": "press", "hold": 5}]})");
    ASSERT_EQ(process.Start({"s.json", "--svg", "s.svg"}).exitCode, 0);
    const XmlParse svg = ParseXml(ReadText(process.Folder() / "s.svg"));
    ASSERT_NE(svg.root, nullptr) << svg.error;
    std::string story; // its lines, wrapped between words, joined again
    for (const XmlElement* text : svg.root->FindById("story")->Descendants("text")) {
        story += text->text + " ";
    }
    EXPECT_THAT(story, testing::HasSubstr("the toggle control held for 0.5 s"));
    EXPECT_THAT(story, testing::HasSubstr("the toggle control held 0.5 s of a 5.0 s press, cut "
                                          "short by the scenario's end"));
}

// Every name and every verdict under a name stays inside its view, in the whole story and at a
// moment: none runs into the legend beside the views (the built-in scenario's rock stands near
// the right edge), in every shipped scenario.
TEST(Pictures, NamesAndVerdictsStayInsideTheirView) {
    SandboxProcess process;
    // The crate, passed over, stands nearest the right edge with a long verdict under its name.
    std::vector<std::string> scenarios = ShippedScenarios();
    scenarios.push_back(process
                            .Write("edge.json", R"({"duration": 1.5,
        "actors": [{"name": "wolf", "position": [300, 900, 0]},
                   {"name": "crate", "position": [0, 2400, 0], "typeCode": "0x1F"}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})")
                            .string());
    for (const std::string& scenario : scenarios) {
        SCOPED_TRACE(scenario.empty() ? "built-in scenario" : scenario);
        for (const char* moment : {"", "1.4"}) {
            std::vector<std::string> arguments{"--svg", "v.svg"};
            if (*moment != '\0') {
                arguments.insert(arguments.end(), {"--svg-at", moment});
            }
            if (!scenario.empty()) {
                arguments.insert(arguments.begin(), scenario);
            }
            ASSERT_EQ(process.Start(arguments).exitCode, 0);
            const XmlParse svg = ParseXml(ReadText(process.Folder() / "v.svg"));
            ASSERT_NE(svg.root, nullptr) << svg.error;
            for (const char* view : {"top-view", "side-view"}) {
                const XmlElement* panel = svg.root->FindById(view);
                const XmlElement* frame = panel->Descendants("rect").front();
                const double left = std::stod(frame->Attribute("x"));
                const double right = left + std::stod(frame->Attribute("width"));
                for (const XmlElement* text : panel->Descendants("text")) {
                    const std::string key = text->Attribute("data-key");
                    if (key.rfind("name ", 0) != 0 && key.rfind("note ", 0) != 0) {
                        continue;
                    }
                    const bool note = key.rfind("note ", 0) == 0;
                    const double width =
                        (note ? 0.85 : 1.0) * (7.2 * static_cast<double>(text->text.size()) + 2.0);
                    const double x = std::stod(text->Attribute("x"));
                    const std::string anchor = text->Attribute("text-anchor");
                    const double start = anchor == "end"      ? x - width
                                         : anchor == "middle" ? x - width / 2.0
                                                              : x;
                    EXPECT_GE(start, left - 0.5) << view << " " << text->text;
                    EXPECT_LE(start + width, right + 0.5) << view << " " << text->text;
                }
            }
        }
    }
}

// Where a passed-over actor stands on a hit one, the hit one is drawn over it: its red is not
// lost under the grey.
TEST(Pictures, AHitActorIsDrawnOverThosePassedOverAtItsSpot) {
    SandboxProcess process;
    process.Write("spot.json", R"({"duration": 1,
        "actors": [{"name": "ghost", "position": [0, 800, 0], "exclusionTest": true},
                   {"name": "wolf", "position": [0, 800, 0]},
                   {"name": "shade", "position": [0, 800, 0], "exclusionTest": true}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})");
    for (const std::vector<std::string>& moment :
         {std::vector<std::string>{}, std::vector<std::string>{"--svg-at", "1"}}) {
        std::vector<std::string> arguments{"spot.json", "--svg", "spot.svg"};
        arguments.insert(arguments.end(), moment.begin(), moment.end());
        ASSERT_EQ(process.Start(arguments).exitCode, 0);
        const XmlParse svg = ParseXml(ReadText(process.Folder() / "spot.svg"));
        ASSERT_NE(svg.root, nullptr) << svg.error;
        std::vector<std::string> fills;
        for (const XmlElement* circle : svg.root->FindById("top-view")->Descendants("circle")) {
            if (circle->Attribute("data-key").rfind("actor ", 0) == 0) {
                fills.push_back(circle->Attribute("fill"));
            }
        }
        ASSERT_FALSE(fills.empty());
        EXPECT_EQ(fills.back(), "#d62728") << "the last actor drawn is the one that was hit";
    }
}

// Two thousand arrows ending on one target: their numbers are gathered beside the mark, as one
// text, and none is pushed away from it.
TEST(Pictures, TheNumbersOfProjectilesEndingAtOneSpotAreGathered) {
    std::string timeline = R"({"at": 0, "type": "message"})";
    for (int i = 0; i < 2000; ++i) {
        timeline += R"(, {"at": 0.1, "type": "shoot"})";
    }
    SandboxProcess process;
    process.Write("many.json", R"({"duration": 1,
        "actors": [{"name": "wolf", "position": [0, 900, 0]}],
        "timeline": [)" + timeline +
                                   "]}");
    ASSERT_EQ(process.Start({"many.json", "--svg", "many.svg", "--quiet"}).exitCode, 0);
    const XmlParse svg = ParseXml(ReadText(process.Folder() / "many.svg"));
    ASSERT_NE(svg.root, nullptr) << svg.error;
    for (const char* view : {"top-view", "side-view"}) {
        SCOPED_TRACE(view);
        std::vector<const XmlElement*> numbers;
        const XmlElement* cross = nullptr;
        for (const XmlElement* e : svg.root->FindById(view)->Descendants("text")) {
            if (e->Attribute("data-key").rfind("number ", 0) == 0 &&
                e->Attribute("fill") != "none") {
                numbers.push_back(e);
            }
        }
        for (const XmlElement* e : svg.root->FindById(view)->Descendants("path")) {
            if (e->Attribute("data-shape") == "cross") {
                cross = e;
            }
        }
        ASSERT_EQ(numbers.size(), 1u);
        EXPECT_EQ(numbers[0]->text, "1-2000");
        ASSERT_NE(cross, nullptr);
        EXPECT_LT(std::fabs(std::stod(numbers[0]->Attribute("data-y")) -
                            std::stod(cross->Attribute("data-y"))),
                  20.0);
    }
}

// What an image proxy or a viewer without scripts keeps: SVG's own elements and SMIL's, with
// presentation attributes; no script, no style sheet or style attribute, no link, nothing from
// outside but the SVG namespace. It plays at game speed up to 12 s, and a longer scenario in 12 s.
TEST(Pictures, TheAnimatedPictureIsAnImageAndNothingMore) {
    const std::set<std::string> elements = {"svg",  "defs",   "clipPath", "marker",       "mask",
                                            "rect", "circle", "path",     "line",         "text",
                                            "g",    "set",    "animate",  "animateMotion"};
    SandboxProcess process;
    process.Write("long.json", R"({"duration": 40, "actors": [{"name": "wolf",
        "position": [0, 900, 0]}], "timeline": [{"at": 0, "type": "message"},
        {"at": 30, "type": "shoot"}]})");
    std::vector<std::string> scenarios = ShippedScenarios();
    scenarios.push_back((process.Folder() / "long.json").string());
    for (const std::string& scenario : scenarios) {
        SCOPED_TRACE(scenario.empty() ? "built-in scenario" : scenario);
        std::vector<std::string> arguments{"--animated-svg", "a.svg", "--json", "a.json"};
        if (!scenario.empty()) {
            arguments.insert(arguments.begin(), scenario);
        }
        ASSERT_EQ(process.Start(arguments).exitCode, 0);
        const std::string text = ReadText(process.Folder() / "a.svg");
        *std::find(arguments.begin(), arguments.end(), "a.svg") = "again.svg";
        ASSERT_EQ(process.Start(arguments).exitCode, 0);
        EXPECT_TRUE(text == ReadText(process.Folder() / "again.svg")) << "not the same bytes";
        if (scenario.empty()) {
            EXPECT_LT(text.size(), 150u * 1024u) << "the README's picture should stay small";
        }

        const XmlParse svg = ParseXml(text);
        ASSERT_NE(svg.root, nullptr) << svg.error;
        std::vector<const XmlElement*> all{svg.root.get()};
        for (std::size_t i = 0; i < all.size(); ++i) {
            const XmlElement& e = *all[i];
            EXPECT_EQ(elements.count(e.name), 1u) << "<" << e.name << ">";
            for (const auto& [name, value] : e.attributes) {
                EXPECT_TRUE(name != "style" && name != "href" &&
                            name.find(':') == std::string::npos && name.rfind("on", 0) != 0)
                    << e.name << " " << name;
                const std::size_t url = value.find("url(");
                EXPECT_TRUE(url == std::string::npos || value.compare(url, 5, "url(#") == 0)
                    << e.name << " " << name << "=\"" << value << "\"";
                EXPECT_TRUE(value.find("://") == std::string::npos || name == "xmlns")
                    << e.name << " " << name << "=\"" << value << "\"";
            }
            for (const auto& child : e.children) {
                all.push_back(child.get());
            }
        }
        const double duration =
            json::parse(ReadText(process.Folder() / "a.json"))["duration"].get<double>();
        char play[64];
        std::snprintf(play, sizeof play, "to=\"inline\" begin=\"0s\" dur=\"%gs\"",
                      std::min(duration, 12.0));
        EXPECT_THAT(text, testing::HasSubstr(play));
    }
}

// Too large for an image: refused with the limit, whether the still picture alone would pass it
// (a hundred and fifty arrows up into the sky) or the flights played over it (eighty); nothing is
// left of it, and the other outputs are written.
TEST(Pictures, AnAnimatedPictureTooLargeIsRefusedWithItsLimit) {
    SandboxProcess process;
    for (const int arrows : {150, 80}) {
        SCOPED_TRACE(std::to_string(arrows) + " arrows");
        std::string timeline = R"([{"at": 0, "type": "message"})";
        for (int i = 0; i < arrows; ++i) {
            char shot[128];
            std::snprintf(shot, sizeof shot,
                          R"(, {"at": %.2f, "type": "shoot", "direction": [%.1f, 1, 0.3]})",
                          0.05 * i, 0.1 * (i % 7 - 3));
            timeline += shot;
        }
        process.Write("volley.json", R"({"duration": 12, "timeline": )" + timeline + "]}");
        const ProgramRun run = process.Start(
            {"volley.json", "--animated-svg", "big.svg", "--svg", "still.svg", "--quiet"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, testing::HasSubstr(
                                 "cannot write big.svg: the animated picture of this scenario "
                                 "would take more than 2 MiB (2,097,152 bytes)"));
        EXPECT_THAT(run.err, testing::HasSubstr("wrote still.svg"));
        for (const auto& entry : fs::directory_iterator(process.Folder())) {
            EXPECT_EQ(entry.path().filename().string().find("big.svg"), std::string::npos)
                << entry.path();
        }
    }
    const ProgramRun run = process.Start({"volley.json", "--animated-svg", "-", "--quiet"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, testing::HasSubstr("cannot write --animated-svg -: the animated picture"));
}

// The story beside a picture of `presses` short presses of the toggle control, one every 0.05 s:
// the first line of each entry shown, the line that stands for those left out, and the picture's
// height.
struct ToldStory {
    std::vector<std::string> entries;
    std::string leftOut;
    double height = 0.0;
};

ToldStory StoryOfPresses(int presses) {
    std::string timeline;
    for (int i = 1; i <= presses; ++i) {
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", 0.05 * i);
        timeline += std::string(i == 1 ? "" : ", ") + R"({"at": )" + at +
                    R"(, "type": "press", "hold": 0.01})";
    }
    SandboxProcess process;
    process.Write("presses.json", R"({"duration": )" + std::to_string(0.05 * presses + 1.0) +
                                      R"(, "timeline": [)" + timeline + "]}");
    const ProgramRun run = process.Start({"presses.json", "--svg", "p.svg", "--quiet"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const XmlParse svg = ParseXml(ReadText(process.Folder() / "p.svg"));
    ToldStory told;
    if (svg.root == nullptr) {
        ADD_FAILURE() << svg.error;
        return told;
    }
    told.height = std::stod(svg.root->Attribute("height"));
    for (const XmlElement* text : svg.root->FindById("story")->Descendants("text")) {
        if (text->Attribute("class") == "story-left-out") {
            told.leftOut += (told.leftOut.empty() ? "" : " ") + text->text;
        } else if (text->text.find(" s  ") != std::string::npos) {
            told.entries.push_back(text->text);
        }
    }
    return told;
}

// A long story shows its first 24 entries and its last 8, and one line that says how many it
// leaves out between them and where they are told; one entry more than those is shown rather than
// counted. However many presses there are, the picture keeps its height.
TEST(Pictures, ALongStoryShowsItsFirstAndLastEntriesAndCountsTheRest) {
    // The entries that are no press: the plug-in's log lines.
    const std::size_t logLines = StoryOfPresses(1).entries.size() - 1;
    struct Case {
        std::size_t entries;
        std::size_t shown;
        const char* leftOut;
    };
    const Case cases[] = {
        {33, 33, ""},
        {34, 32,
         "... 2 entries left out here: the report and the replay page (--html) tell every "
         "one"},
        {3000, 32,
         "... 2,968 entries left out here: the report and the replay page (--html) tell every "
         "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const int presses = static_cast<int>(c.entries - logLines);
        const ToldStory told = StoryOfPresses(presses);
        ASSERT_EQ(told.entries.size(), c.shown);
        EXPECT_EQ(told.leftOut, c.leftOut);
        EXPECT_THAT(told.entries.front(), testing::HasSubstr("log:"));
        char last[32];
        std::snprintf(last, sizeof last, "%.2f s  ", 0.05 * presses);
        EXPECT_THAT(told.entries.back(), testing::StartsWith(last));
        EXPECT_LE(told.height, 1200.0);
    }
}

} // namespace
} // namespace sandbox_test
