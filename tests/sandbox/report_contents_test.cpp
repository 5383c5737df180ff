// What the report says, through the program as a user runs it: every verdict of the scan as one
// table, ties, hits from any direction, events between steps, and names that hold anything.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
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

// Every actor fails a different check, two eligible ones stand exactly 800 away, one farther; the
// one that fails the last check stands 800 away too, and is no tie.
constexpr const char* kEveryVerdict = R"({"duration": 1,
  "actors": [
    {"name": "crate", "position": [100, 200, 0], "typeCode": "0x1F", "radius": 20},
    {"name": "ghost", "position": [-200, 200, 0], "exclusionTest": true},
    {"name": "statue", "position": [200, 300, 0], "scanExclusionTest": true},
    {"name": "sleeper", "position": [-300, 300, 0], "exclusionFlag": true},
    {"name": "guard", "position": [300, 400, 0], "eligibilityTest1": false},
    {"name": "merchant", "position": [-800, 0, 0], "eligibilityTest2": false},
    {"name": "deer", "position": [0, 800, 0]},
    {"name": "twin", "position": [800, 0, 0]},
    {"name": "elk", "position": [0, 1500, 0]}
  ],
  "unresolvedHandles": ["0x00ABCDEF"],
  "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})";

// The report names a check only through the table of what each game call the scan made gives, and
// that table is pinned here against the plug-in module's own order: every verdict it can give.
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
    EXPECT_EQ(candidates[6]["distance"], 800.0);
    EXPECT_EQ(candidates[7]["distance"], 800.0);
    EXPECT_EQ(candidates[8]["distance"], 800.0);
    const std::string reason = played.report["shots"][0]["reason"];
    EXPECT_THAT(reason,
                testing::HasSubstr("tie at 800.0 with twin: the earlier in the actor list stays"));
    EXPECT_THAT(reason, testing::Not(testing::HasSubstr("merchant")));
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

// Whether a cast qualifies, as the report tells it: how far the spell-cast sink went shows in its
// calls to the game, and what it read of the spell's data, the scenario's description of the spell
// says. Each spell below is set apart by one thing, cast with no companion: a spell that qualifies
// makes the plug-in scan; one that does not leaves the target as it was, for the reason given.
TEST(ReportContents, EachSpellThatDoesNotQualifyIsToldWhy) {
    const struct {
        const char* spell;
        const char* caster;
        const char* selection;
        const char* reason; // a piece of it
    } cases[] = {
        {R"({"name": "s"})", "player", "nearest", "wolf: the nearest actor"},
        {R"({"name": "s", "registered": false})", "player", "unchanged",
         "does not qualify: its form id leads to no form"},
        {R"({"name": "s", "isSpell": false})", "player", "unchanged",
         "does not qualify: its form is not a spell"},
        {R"({"name": "s", "nullFirstLink": true})", "player", "unchanged",
         "does not qualify: it has no first linked object"},
        {R"({"name": "s", "nullSecondLink": true})", "player", "unchanged",
         "does not qualify: it has no second linked object"},
        {R"({"name": "s", "requiredByte": 2})", "player", "unchanged",
         "does not qualify: its required byte is 2, not 1"},
        {R"({"name": "s", "requiredField": 0})", "player", "unchanged",
         "does not qualify: its required field is 0"},
        {R"({"name": "s"})", "wolf", "unchanged", "the caster is wolf, not the player"},
    };
    SandboxProcess process;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spell) + " cast by " + c.caster);
        const Played played = Play(process, std::string(R"({"duration": 1,
            "actors": [{"name": "wolf", "position": [0, 900, 0]}],
            "spells": [)") + c.spell + R"(],
            "timeline": [{"at": 0, "type": "message"},
                         {"at": 0.1, "type": "cast", "spell": "s", "caster": ")" +
                                                c.caster + R"(", "missile": false}]})");
        ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
        const json& shot = played.report["shots"].at(0);
        EXPECT_EQ(shot["selection"], c.selection);
        EXPECT_THAT(shot["reason"].get<std::string>(), testing::HasSubstr(c.reason));
    }
}

// Of two eligible actors at one distance the scan keeps the earlier: the report reads whom it
// kept from the plug-in, also for a shot at the scenario's last moment, after which no update of
// any projectile shows where it steers.
TEST(ReportContents, ATieAtTheLastMomentNamesTheActorThePluginKept) {
    SandboxProcess process;
    for (const char* order : {"first", "second"}) {
        SCOPED_TRACE(std::string("the twin listed ") + order);
        const std::string deer = R"({"name": "deer", "position": [0, 800, 0]})";
        const std::string twin = R"({"name": "twin", "position": [800, 0, 0]})";
        const bool twinFirst = std::string(order) == "first";
        const Played played =
            Play(process, R"({"duration": 1, "actors": [)" +
                              (twinFirst ? twin + "," + deer : deer + "," + twin) +
                              R"(], "timeline": [{"at": 0, "type": "message"},
                                                   {"at": 1, "type": "shoot"}]})");
        ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
        const json& shot = played.report["shots"].at(0);
        const char* kept = twinFirst ? "twin" : "deer";
        const char* other = twinFirst ? "deer" : "twin";
        EXPECT_EQ(shot["target"], kept);
        std::map<std::string, std::string> verdicts;
        for (const json& c : shot["candidates"]) {
            verdicts[c["name"]] = c["verdict"];
        }
        EXPECT_EQ(verdicts[kept], "chosen");
        EXPECT_EQ(verdicts[other], "tie at 800.0: the earlier in the actor list stays");
        EXPECT_EQ(played.report["projectiles"].at(0)["updates"], 0);
    }
}

// A projectile that hits nothing is gone once its lifetime of 10 s has passed: at the end of the
// update that completes it, which the report, the JSON and the CSV all give.
TEST(ReportContents, AProjectileThatHitsNothingIsGoneAtTheEndOfItsLifetime) {
    SandboxProcess process;
    const Played played = Play(process, R"({"duration": 12,
        "timeline": [{"at": 0.5, "type": "shoot", "direction": [0, 0, 1]}]})",
                               {"--csv", "r.csv"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    const json& p = played.report["projectiles"].at(0);
    const double step = played.report["timeStep"];
    const int updates = p["updates"];
    EXPECT_EQ(p["flight"], "gone");
    EXPECT_GE(updates * step, 10.0 - 1e-9);
    EXPECT_LT((updates - 1) * step, 10.0);
    EXPECT_NEAR(p["endTime"].get<double>(), 0.5 + updates * step, 1e-6);
    char gone[64];
    std::snprintf(gone, sizeof gone, "missed: gone at %.3f s after %d updates",
                  p["endTime"].get<double>(), updates);
    EXPECT_EQ(p["outcome"], gone);
    EXPECT_THAT(played.run.out, testing::HasSubstr(gone));
    const auto csv = ParseCsv(ReadText(process.Folder() / "r.csv"));
    ASSERT_TRUE(csv.has_value());
    EXPECT_NEAR(std::stod(csv->back()[0]), p["endTime"].get<double>(), 1e-6);
}

// Segments that pass through a body between two updates' sample points.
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
        {"through a body thinner than the segment is long", R"({"duration": 1,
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

TEST(ReportContents, EventsBetweenStepsSayWhenTheyWerePlayed) {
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
                testing::HasSubstr("timeline[1] at 0.51 s played at 0.517 s, the nearest step"));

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

// Columns as a terminal counts them, for the characters the test below uses: an ideograph takes
// two, a combining mark none.
std::size_t Columns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        const bool ideograph = byte == 0xE7; // U+7000 to U+7FFF
        const bool mark = byte == 0xCC;      // U+0300 to U+033F
        columns += ideograph ? 2 : mark ? 0 : 1;
    }
    return columns;
}

// Names in any script, with combining marks, hidden characters and of any length: every output
// shows them escaped and cut alike, the report's columns line up as a terminal draws them, and the
// JSON keeps each name exact, as it was written (a mark that composes stays a mark).
TEST(ReportContents, NamesOfAnyScriptAndLengthAreShownSafelyAndInLine) {
    const std::string longName(100000, 'n');
    const std::string names[] = {"J\u00F6rmungandr",        "Njo\u0308rd",
                                 "\u72FC\u72FC\u72FC",      "gh\u200Bost",
                                 "w\u202Eolf, the nearest", longName};
    const std::string shown[] = {"J\u00F6rmungandr",         "Njo\u0308rd",
                                 "\u72FC\u72FC\u72FC",       "gh\\u200Bost",
                                 "w\\u202Eolf, the nearest", std::string(31, 'n') + "\u2026"};
    std::string actors;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        actors +=
            (i == 0 ? "" : ",") +
            json{{"name", names[i]},
                 {"position",
                  {100.0 * static_cast<double>(i), 700.0 + 200.0 * static_cast<double>(i), 0}}}
                .dump();
    }
    SandboxProcess process;
    const Played played =
        Play(process,
             R"({"duration": 1, "actors": [)" + actors +
                 R"(], "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})",
             {"--svg", "n.svg", "--csv", "n.csv", "--html", "n.html"});
    ASSERT_EQ(played.run.exitCode, 0) << played.run.err;
    ASSERT_FALSE(played.report.is_discarded());

    // The report: one row per candidate, each verdict starting in the same column.
    std::size_t verdictColumn = 0;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(shown[i]);
        const std::size_t row = played.run.out.find("        " + shown[i] + "  ");
        ASSERT_NE(row, std::string::npos) << played.run.out;
        const std::size_t verdict =
            played.run.out.find_first_not_of(' ', row + 8 + shown[i].size());
        const std::size_t column = Columns(played.run.out.substr(row, verdict - row));
        EXPECT_EQ(column, i == 0 ? column : verdictColumn);
        verdictColumn = column;
    }
    EXPECT_EQ(verdictColumn, 8 + 32 + 2u); // the longest name is cut to 32 columns

    // No output holds a hidden character raw, and the long name is cut in each of them.
    const std::string outputs[] = {
        played.run.out, ReadText(process.Folder() / "n.svg"), ReadText(process.Folder() / "n.csv"),
        ReadText(process.Folder() / "n.html"), ReadText(process.Folder() / "r.json")};
    for (const std::string& output : outputs) {
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("\u202E")));
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("\u200B")));
        if (&output != &outputs[4]) { // the JSON's name fields hold it whole
            EXPECT_THAT(output, testing::Not(testing::HasSubstr(std::string(32, 'n'))));
        }
    }
    EXPECT_THAT(outputs[1], testing::HasSubstr(std::string(31, 'n') + "\u2026"));
    EXPECT_THAT(outputs[1], testing::HasSubstr("w\\u202Eolf, the nearest"));
    const auto csv = ParseCsv(outputs[2]);
    ASSERT_TRUE(csv.has_value());
    EXPECT_EQ(csv->at(1).at(10), shown[0]); // the nearest, which the arrow steered at

    // The JSON: names exact, sentences as shown.
    const json& candidates = played.report["shots"].at(0)["candidates"];
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(shown[i]);
        EXPECT_TRUE(played.report["actors"].at(i)["name"] ==
                    names[i]); // (the player is not listed)
        EXPECT_TRUE(candidates.at(i + 1)["name"] == names[i]);
    }
    EXPECT_EQ(played.report["shots"][0]["reason"].get<std::string>().rfind(shown[0] + ": ", 0), 0u);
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
        circles += circle->Attribute("data-key").rfind("actor ", 0) == 0 ? 1 : 0;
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
