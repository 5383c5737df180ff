// Times as a person writes them: what adds up in decimal adds up, to the microsecond, and a message
// never gives as the reason a time that reads the same as the one it refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_parser.h"
#include "sandbox/scenario/scenario_time.h"

namespace sandbox {
namespace {

TEST(ScenarioTime, TimesAreWrittenToTheMicrosecond) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {3.6 + 2.2, "5.8"}, {10.000001, "10.000001"}, {10.0000004, "10"}, {3.0, "3"},
        {0.1, "0.1"},       {-0.25, "-0.25"},         {1e300, "1e+300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecondsText(c.seconds), c.text) << c.seconds;
    }
    EXPECT_EQ(Microseconds(3.6) + Microseconds(2.2), Microseconds(5.8));
}

TEST(ScenarioTime, WhatAddsUpInDecimalIsAcceptedAndWhatIsRefusedSaysWhy) {
    const auto presses = [](const std::string& second) {
        return R"({"duration": 10, "timeline": [{"at": 3.6, "type": "press", "hold": 2.2},
                   {"at": )" +
               second + R"(, "type": "press", "hold": 1}]})";
    };
    const struct {
        const char* what;
        std::string text;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"a press when the one before ends", presses("5.8"), ""},
        {"a press a microsecond before", presses("5.799999"),
         "timeline[1].at: the control is still held by timeline[0] until 5.8 s"},
        {"an event at the end, within a microsecond",
         R"({"duration": 2, "timeline": [{"at": 2.0000004, "type": "shoot"}]})", ""},
        {"an event a microsecond after the end",
         R"({"duration": 2, "timeline": [{"at": 2.000001, "type": "shoot"}]})",
         "timeline[0].at: 2.000001 is after the end of the scenario (duration 2)"},
        // 0.3 / 3e-7 is 1000000.0000000001 in binary: the steps are counted to the nearest.
        {"a million steps", R"({"duration": 0.3, "timeStep": 3e-7, "timeline": []})", ""},
        {"more than a million steps", R"({"duration": 0.3, "timeStep": 2.999e-7, "timeline": []})",
         "timeStep: 2.999e-07 s over 0.3 s makes more than 1e+06 steps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.refusal == '\0') {
            EXPECT_NO_THROW(ParseScenario(c.text, "mine"));
            continue;
        }
        try {
            ParseScenario(c.text, "mine");
            ADD_FAILURE() << "accepted";
        } catch (const ScenarioError& error) {
            EXPECT_EQ(error.what(), std::string(c.refusal));
        }
    }
}

} // namespace
} // namespace sandbox
