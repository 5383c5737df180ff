// The built-in scenario through the real plug-in module: whom each shot and cast chose, why the
// others were passed over, whom each projectile hit, and what the toggle showed; and its picture,
// the docs' figure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox_process.h"

namespace sandbox_test {
namespace {

using nlohmann::json;
using testing::ElementsAre;

class BuiltInScenario : public testing::Test {
protected:
    static void SetUpTestSuite() {
        process_ = new SandboxProcess;
        run_ = new ProgramRun(process_->Start({"--json", "report.json", "--svg", "picture.svg"}));
        report_ = new json(json::parse(ReadText(process_->Folder() / "report.json"), nullptr,
                                       /*allow_exceptions=*/false));
    }
    static void TearDownTestSuite() {
        delete report_;
        delete run_;
        delete process_;
    }
    void SetUp() override {
        ASSERT_EQ(run_->exitCode, 0) << run_->err;
        ASSERT_FALSE(report_->is_discarded()) << "the JSON report does not parse";
    }

    static const json& Shot(std::size_t i) { return (*report_)["shots"].at(i); }

    static SandboxProcess* process_;
    static ProgramRun* run_;
    static json* report_;
};

SandboxProcess* BuiltInScenario::process_ = nullptr;
ProgramRun* BuiltInScenario::run_ = nullptr;
json* BuiltInScenario::report_ = nullptr;

TEST_F(BuiltInScenario, EachShotAndCastChoosesAsTheStoryTells) {
    const struct {
        const char* what;
        const char* selection;
        const char* target; // the target after the event
        const char* hit;    // whom its projectile hit
    } expected[] = {
        {"bow shot", "nearest", "wolf", "wolf"},
        {"bow shot", "companion", "bandit", "bandit"},     // over the nearer wolf
        {"cast of ward", "unchanged", "bandit", "bandit"}, // does not qualify: the old target
        {"cast of firebolt", "nearest", "wolf", "wolf"},   // qualifies: a new scan
        {"bow shot", "unchanged", "wolf", "rock"},         // homing off: straight into the rock
        {"bow shot", "nearest", "wolf", "wolf"},           // homing on again
    };
    const json& shots = (*report_)["shots"];
    const json& projectiles = (*report_)["projectiles"];
    ASSERT_EQ(shots.size(), std::size(expected));
    ASSERT_EQ(projectiles.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i + 1));
        EXPECT_EQ(shots[i]["what"], expected[i].what);
        EXPECT_EQ(shots[i]["selection"], expected[i].selection);
        EXPECT_EQ(shots[i]["target"], expected[i].target);
        EXPECT_EQ(shots[i]["projectile"], i + 1);
        EXPECT_EQ(projectiles[i]["hit"], true);
        EXPECT_EQ(projectiles[i]["hitActor"], expected[i].hit);
    }
}

TEST_F(BuiltInScenario, TheNearestEligibleActorWinsOverANearerExcludedOneAndANonActor) {
    std::vector<std::string> verdicts;
    std::map<std::string, double> distance;
    for (const json& candidate : Shot(0)["candidates"]) {
        verdicts.push_back(candidate["name"].get<std::string>() + ": " +
                           candidate["verdict"].get<std::string>());
        if (candidate["distance"].is_number()) {
            distance.emplace(candidate["name"], candidate["distance"]);
        }
    }
    EXPECT_THAT(verdicts,
                ElementsAre("player: skipped handle", "barrel: not an actor (type code 0x1F)",
                            "ghost: excluded", "wolf: chosen", "bandit: farther",
                            "rock: not an actor (type code 0x1F)"));
    // at(): a distance the report left out is a failure, not a zero.
    ASSERT_EQ(distance.size(), 5u);
    EXPECT_LT(distance.at("barrel"), distance.at("wolf"));
    EXPECT_LT(distance.at("ghost"), distance.at("wolf"));
    EXPECT_LT(distance.at("wolf"), distance.at("bandit"));
    // The companion's target and the casts that don't qualify leave the actor list unread.
    EXPECT_TRUE(Shot(1)["candidates"].empty());
    EXPECT_TRUE(Shot(2)["candidates"].empty());
    EXPECT_THAT(Shot(2)["reason"].get<std::string>(), testing::HasSubstr("required byte is 2"));
}

TEST_F(BuiltInScenario, ProjectilesFollowTheirTargetExceptWhileHomingIsOff) {
    for (const json& p : (*report_)["projectiles"]) {
        SCOPED_TRACE("projectile " + std::to_string(p["id"].get<int>()));
        if (p["id"] == 5) {
            EXPECT_TRUE(p["steered"].empty());
            EXPECT_EQ(p["straightUpdates"], p["updates"]);
        } else {
            // Every update re-aims it at the one target it hits, the walking wolf included.
            ASSERT_EQ(p["steered"].size(), 1u);
            EXPECT_EQ(p["steered"][0]["target"], p["hitActor"]);
            EXPECT_EQ(p["steered"][0]["updates"], p["updates"]);
            // From its launch to its hit.
            EXPECT_NEAR(p["steered"][0]["startTime"].get<double>(), p["launchTime"].get<double>(),
                        1e-6);
            EXPECT_NEAR(p["steered"][0]["endTime"].get<double>(), p["endTime"].get<double>(), 1e-6);
        }
    }
}

TEST_F(BuiltInScenario, LogAndToggleNotificationsComeInOrder) {
    std::vector<std::string> log;
    for (const json& line : (*report_)["log"]) {
        log.push_back(line["text"]);
    }
    EXPECT_THAT(log, ElementsAre("Load", "Fixsight is detected, base address <fixsight.dll base>, "
                                         "lockon target <fixsight.dll base + 0x367F8>"));

    const json& notices = (*report_)["notifications"];
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]["text"], "Veerbolt has been disabled.");
    EXPECT_EQ(notices[1]["text"], "Veerbolt has been enabled.");
    // Off before the straight shot, on again before the last one.
    EXPECT_LT(notices[0]["time"].get<double>(), Shot(4)["time"].get<double>());
    EXPECT_GT(notices[1]["time"].get<double>(), Shot(4)["time"].get<double>());
    EXPECT_LT(notices[1]["time"].get<double>(), Shot(5)["time"].get<double>());
}

TEST_F(BuiltInScenario, TheSummaryCountsOutcomesAndHitsPerActor) {
    const json& summary = (*report_)["summary"];
    EXPECT_EQ(summary["shots"],
              json({{"total", 6}, {"nearest", 3}, {"companion", 1}, {"unchanged", 2}}));
    EXPECT_EQ(summary["projectiles"], json({{"total", 6}, {"hit", 6}, {"gone", 0}, {"flying", 0}}));
    EXPECT_EQ(summary["hitsByActor"], json({{"bandit", 2}, {"rock", 1}, {"wolf", 3}}));
    EXPECT_EQ(summary["homing"], json({{"switchedOff", 1}, {"switchedOn", 1}}));
    EXPECT_EQ(summary["actors"], json({{"hit", 3}, {"targeted", 0}, {"passed over", 2}}));
    EXPECT_TRUE((*report_)["snapped"].empty()); // every event falls on a step
}

TEST_F(BuiltInScenario, TheReportIsTheSameOnEveryRun) {
    const ProgramRun again = process_->Start({});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.out, run_->out);
    EXPECT_THAT(run_->out, testing::HasSubstr("Summary: 6 shots and casts"));
}

// The keys of the JSON report's top level, in the order that docs/sandbox.md lists them: the first
// cell of each row of its table, a cell naming one key or several.
std::vector<std::string> DocumentedReportKeys() {
    std::istringstream docs(ReadText(VEERBOLT_SANDBOX_DOCS));
    std::vector<std::string> keys;
    bool inSection = false;
    const std::regex row(R"(^\| (`[^|]*`) \|)");
    const std::regex key("`([^`]+)`");
    for (std::string line; std::getline(docs, line);) {
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## The JSON report";
            continue;
        }
        std::smatch cell;
        if (inSection && std::regex_search(line, cell, row)) {
            const std::string names = cell[1];
            for (std::sregex_iterator k(names.begin(), names.end(), key), end; k != end; ++k) {
                keys.push_back((*k)[1]);
            }
        }
    }
    return keys;
}

TEST_F(BuiltInScenario, TheJsonReportsKeysComeInTheOrderTheDocsList) {
    std::vector<std::string> written;
    const auto ordered =
        nlohmann::ordered_json::parse(ReadText(process_->Folder() / "report.json"));
    for (const auto& item : ordered.items()) {
        written.push_back(item.key());
    }
    EXPECT_EQ(written, DocumentedReportKeys());
}

// The figure of the README and docs/sandbox.md is the picture this build draws.
TEST_F(BuiltInScenario, TheDocsFigureIsItsPicture) {
    EXPECT_TRUE(ReadText(VEERBOLT_SANDBOX_FIGURE) == ReadText(process_->Folder() / "picture.svg"))
        << VEERBOLT_SANDBOX_FIGURE << " is not the built-in scenario's picture; "
        << "scripts/update-sandbox-expected.sh draws it anew";
}

} // namespace
} // namespace sandbox_test
