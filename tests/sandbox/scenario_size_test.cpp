// A scenario is refused before it is played when it could give more than the sandbox keeps: too
// many actors, too many scan verdicts, too many projectile updates. The message blames the field
// and says what it could give and the bound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_size.h"

namespace sandbox {
namespace {

Scenario WithShots(std::size_t actors, std::size_t shots, bool missiles) {
    Scenario scenario;
    scenario.duration = 20.0;
    scenario.actors.resize(actors);
    for (std::size_t i = 0; i < shots; ++i) {
        Event event;
        event.type = missiles ? EventType::Shoot : EventType::Cast;
        event.missile = false;
        event.at = 1.0;
        scenario.timeline.push_back(event);
    }
    return scenario;
}

TEST(ScenarioSize, WhatCouldGiveMoreThanTheSandboxKeepsIsRefusedUpFront) {
    const struct {
        const char* what;
        Scenario scenario;
        const char* message; // empty: accepted
    } cases[] = {
        {"a crowd at the bound", WithShots(kMaxActors, 1, true), ""},
        {"a crowd past it", WithShots(kMaxActors + 1, 0, true),
         "actors: 200,001 actors; a scenario holds at most 200,000"},
        {"many scans of a large list", WithShots(999, 10001, false),
         "timeline: 10,001 shots and casts among 1,000 listed handles could give 10,001,000 scan "
         "verdicts; a scenario may give at most 10,000,000"},
        // Each arrow flies until its lifetime of 10 s is over: 601 updates at 60 a second.
        {"arrows that fly long", WithShots(1, 8319, true), ""},
        {"more arrows than that", WithShots(1, 8320, true),
         "timeline: 8,320 shots and casts could make 5,000,320 projectile updates; a scenario may "
         "make at most 5,000,000"},
        {"a hundred thousand arrows", WithShots(1, 100000, true),
         "could make 60,100,000 projectile updates"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SizeProblem> problem = FindSizeProblem(c.scenario);
        if (*c.message == '\0') {
            EXPECT_FALSE(problem) << problem->what;
            continue;
        }
        ASSERT_TRUE(problem) << "accepted";
        EXPECT_THAT(std::string(problem->field) + ": " + problem->what,
                    testing::HasSubstr(c.message));
    }
}

} // namespace
} // namespace sandbox
