// The pictures of every shipped scenario: the SVG is well-formed XML with one trajectory path per
// projectile in each view, and the CSV has one row per projectile update that agrees with the
// report.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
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

std::map<std::string, std::vector<NameBox>> NameBoxes(const std::string& svg) {
    std::map<std::string, std::vector<NameBox>> boxes;
    const std::regex name(
        R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" font-weight="bold"( text-anchor="end")? fill="#000000">([^<]*)</text>)re");
    const std::size_t side = svg.find("<g id=\"side-view\">");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), name); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        const double x = std::stod(m[1]), y = std::stod(m[2]);
        const double width = 7.2 * static_cast<double>(m[4].length()) + 2.0;
        const double left = m[3].matched ? x - width : x;
        const bool inSide = static_cast<std::size_t>(m.position(0)) > side;
        boxes[inSide ? "side" : "top"].push_back({m[4], left, y - 11.0, left + width, y + 3.0});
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
        const auto boxes = NameBoxes(ReadText(process.Folder() / "n.svg"));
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

} // namespace
} // namespace sandbox_test
