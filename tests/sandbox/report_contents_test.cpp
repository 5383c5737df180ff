// What the report says, through the program as a user runs it: every verdict of the scan as one
// table, ties, hits from any direction, events between updates, and names that hold anything.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "csv_reader.h"
#include "sandbox_process.h"
#include "xml_document.h"

namespace sandbox_test {
namespace {

using nlohmann::json;

struct Played {
    ProgramRun run;
    json report;
};

Played Play(const SandboxProcess& process, const std::string& scenario,
            std::vector<std::string> extra = {}) {
    process.Write("s.json", scenario);
    std::vector<std::string> arguments{"s.json", "--json", "r.json"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    Played played{process.Start(arguments), json()};
    played.report =
        json::parse(ReadText(process.Folder() / "r.json"), nullptr, /*allow_exceptions=*/false);
    return played;
}

// Every actor fails a different check, two eligible ones stand exactly 800 away, one farther.
constexpr const char* kEveryVerdict = R"({"duration": 1,
  "actors": [
    {"name": "crate", "position": [100, 200, 0], "typeCode": "0x1F", "radius": 20},
    {"name": "ghost", "position": [-200, 200, 0], "exclusionTest": true},
    {"name": "statue", "position": [200, 300, 0], "scanExclusionTest": true},
    {"name": "sleeper", "position": [-300, 300, 0], "exclusionFlag": true},
    {"name": "guard", "position": [300, 400, 0], "eligibilityTest1": false},
    {"name": "merchant", "position": [-300, 400, 0], "eligibilityTest2": false},
    {"name": "deer", "position": [0, 800, 0]},
    {"name": "twin", "position": [800, 0, 0]},
    {"name": "elk", "position": [0, 1500, 0]}
  ],
  "unresolvedHandles": ["0x00ABCDEF"],
  "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})";

TEST(ReportContents, EveryVerdictOfTheScanIsNamedForItsActor) {
    SandboxProcess process;
    const Played played = Play(process, kEveryVerdict);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    ASSERT_FALSE(played.report.is_discarded());
    const std::pair<const char*, const char*> expected[] = {
        {"player", "skipped handle"},
        {"crate", "not an actor (type code 0x1F)"},
        {"ghost", "excluded"},
        {"statue", "scan-excluded"},
        {"sleeper", "flagged 0x40000"},
        {"guard", "not eligible (test 1)"},
        {"merchant", "not eligible (test 2)"},
        {"deer", "chosen"},
        {"twin", "tie at 800.0: the earlier in the actor list stays"},
        {"elk", "farther"},
        {"handle 0x00ABCDEF", "no reference"},
    };
    const json& candidates = played.report["shots"].at(0)["candidates"];
    ASSERT_EQ(candidates.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(candidates[i]["name"], expected[i].first);
        EXPECT_EQ(candidates[i]["verdict"], expected[i].second);
    }
    EXPECT_EQ(candidates[7]["distance"], 800.0);
    EXPECT_EQ(candidates[8]["distance"], 800.0);
    EXPECT_THAT(played.report["shots"][0]["reason"].get<std::string>(),
                testing::HasSubstr("tie at 800.0 with twin: the earlier in the actor list stays"));
    EXPECT_THAT(played.run.out, testing::HasSubstr("tie at 800.0"));

    // Each actor's outcome, decided once, and the counts.
    std::map<std::string, std::string> outcome;
    for (const json& actor : played.report["actors"]) {
        outcome[actor["name"]] = actor["outcome"];
    }
    EXPECT_EQ(outcome.at("deer"), "hit");
    EXPECT_EQ(outcome.at("twin"), "passed over");
    EXPECT_EQ(outcome.count("player"), 0u);
    const json& summary = played.report["summary"];
    EXPECT_EQ(summary["shots"],
              json({{"total", 1}, {"nearest", 1}, {"companion", 0}, {"unchanged", 0}}));
    EXPECT_EQ(summary["projectiles"], json({{"total", 1}, {"hit", 1}, {"gone", 0}, {"flying", 0}}));
    EXPECT_EQ(summary["actors"], json({{"hit", 1}, {"targeted", 0}, {"passed over", 8}}));
    EXPECT_EQ(summary["hitsByActor"], json({{"deer", 1}}));
}

// Steps that pass through a body between two updates' sample points.
TEST(ReportContents, ArrowsHitBodiesFromAboveAndThroughThinOnes) {
    const struct {
        const char* what;
        const char* scenario;
        const char* hit;
        int maxUpdates;
    } cases[] = {
        {"straight down, not steered", R"({"duration": 2,
            "actors": [{"name": "pit", "position": [0, 0, -1200], "height": 30}],
            "timeline": [{"at": 0, "type": "shoot", "direction": [0, 0, -1]}]})",
         "pit", 30},
        {"steered at an actor right below the player", R"({"duration": 2,
            "actors": [{"name": "below", "position": [0, 0, -1000], "radius": 30}],
            "timeline": [{"at": 0, "type": "message"},
                         {"at": 0.1, "type": "shoot", "direction": [0, 0.05, -1]}]})",
         "below", 22},
        {"steep drop onto a wide flat body", R"({"duration": 2,
            "actors": [{"name": "floor", "position": [0, 300, -400], "radius": 600, "height": 5}],
            "timeline": [{"at": 0, "type": "shoot", "direction": [0, 0.1, -1]}]})",
         "floor", 12},
        {"through a body thinner than one step", R"({"duration": 1,
            "actors": [{"name": "pole", "position": [0, 600, 0], "radius": 2}],
            "timeline": [{"at": 0, "type": "shoot", "speed": 6000}]})",
         "pole", 7},
    };
    SandboxProcess process;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played = Play(process, c.scenario);
        ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
        const json& p = played.report["projectiles"].at(0);
        EXPECT_EQ(p["flight"], "hit");
        EXPECT_EQ(p["hitActor"], c.hit);
        EXPECT_LE(p["updates"].get<int>(), c.maxUpdates);
    }
}

TEST(ReportContents, EventsBetweenUpdatesSayWhenTheyWerePlayed) {
    SandboxProcess process;
    const Played played = Play(process, R"({"duration": 1,
        "actors": [{"name": "deer", "position": [0, 800, 0]}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.51, "type": "shoot"}]})");
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const json& snapped = played.report["snapped"];
    ASSERT_EQ(snapped.size(), 1u);
    EXPECT_EQ(snapped[0]["event"], 1);
    EXPECT_EQ(snapped[0]["at"], 0.51);
    EXPECT_NEAR(snapped[0]["playedAt"].get<double>(), 31.0 / 60.0, 1e-6);
    EXPECT_THAT(played.run.out,
                testing::HasSubstr("timeline[1] at 0.51 s played at 0.517 s, the nearest update"));

    // The stretch it was steered has the times of its first and last update.
    const json& run = played.report["projectiles"].at(0)["steered"].at(0);
    EXPECT_NEAR(run["startTime"].get<double>(), 31.0 / 60.0, 1e-6);
    EXPECT_NEAR(run["endTime"].get<double>(),
                played.report["projectiles"][0]["endTime"].get<double>(), 1e-6);
}

// Names that hold markup, quotes, commas, the rest of a terminal control sequence and a
// non-character. (Control characters themselves are refused when the scenario is read; the
// report's escaping of them is tested on its own.)
TEST(ReportContents, HostileNamesLeaveEveryOutputWellFormed) {
    const std::string name = "<a & \"b\" 'c'>[31m\xEF\xBF\xBE, \"q\"";
    SandboxProcess process;
    const Played played = Play(process, R"({"duration": 1,
        "actors": [{"name": "<a & \"b\" 'c'>[31m\ufffe, \"q\"", "position": [0, 800, 0]}],
        "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})",
                               {"--svg", "h.svg", "--csv", "h.csv"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    ASSERT_FALSE(played.report.is_discarded());
    EXPECT_EQ(played.report["projectiles"][0]["hitActor"], name);

    const XmlParse svg = ParseXml(ReadText(process.Folder() / "h.svg"));
    ASSERT_NE(svg.root, nullptr) << svg.error;

    const auto csv = ParseCsv(ReadText(process.Folder() / "h.csv"));
    ASSERT_TRUE(csv.has_value());
    ASSERT_GT(csv->size(), 1u);
    EXPECT_EQ(csv->at(1).at(10), name);
}

TEST(ReportContents, ACrowdIsDrawnWithItsPassedOverActorsThinnedAndSaidSo) {
    std::string actors;
    for (int i = 0; i < 1200; ++i) {
        actors += (i == 0 ? "" : ",") + std::string(R"({"name": "a)") + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(-6000 + (i % 60) * 200) + ", " +
                  std::to_string(2000 + (i / 60) * 200) + ", 0]}";
    }
    SandboxProcess process;
    const Played played =
        Play(process,
             R"({"duration": 0.5, "actors": [)" + actors +
                 R"(], "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})",
             {"--svg", "c.svg"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const XmlParse svg = ParseXml(ReadText(process.Folder() / "c.svg"));
    ASSERT_NE(svg.root, nullptr) << svg.error;
    const XmlElement* note = svg.root->FindById("left-out");
    ASSERT_NE(note, nullptr);
    EXPECT_THAT(ReadText(process.Folder() / "c.svg"),
                testing::HasSubstr("1,197 passed-over actors not labelled; 199 of them not drawn "
                                   "(only the 1,000 nearest the player are)"));
    const XmlElement* top = svg.root->FindById("top-view");
    ASSERT_NE(top, nullptr);
    std::size_t circles = 0;
    for (const XmlElement* circle : top->Descendants("circle")) {
        circles += circle->Attribute("r") != "5" ? 1 : 0; // the miss marks are not actors
    }
    // The 1,000 passed-over actors nearest the player, and the one the arrow hit.
    EXPECT_EQ(circles, 1001u);

    // (In the grid, a name may cover no other actor's mark: only a few at its edges are named.)
    // No two names stand on one spot in either view: in a grid of actors, a row at one distance
    // would otherwise pile its names up in the side view.
    for (const char* view : {"top-view", "side-view"}) {
        SCOPED_TRACE(view);
        const XmlElement* panel = svg.root->FindById(view);
        ASSERT_NE(panel, nullptr);
        std::set<std::pair<std::string, std::string>> spots;
        std::size_t names = 0;
        for (const XmlElement* text : panel->Descendants("text")) {
            if (text->Attribute("font-weight") == "bold" && text->Attribute("fill") == "#000000") {
                ++names;
                spots.emplace(text->Attribute("x"), text->Attribute("y"));
            }
        }
        EXPECT_GE(names, 1u);
        EXPECT_EQ(spots.size(), names);
    }
}

} // namespace
} // namespace sandbox_test
