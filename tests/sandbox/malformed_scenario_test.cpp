// Scenarios that are wrong in every way a hand-written file can be: each ends with one clear line
// that names the field and what was wrong, an exit code, no report and never a crash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox_process.h"

namespace sandbox_test {
namespace {

constexpr int kBadScenario = 2;

// A scenario that is right apart from `change`, spliced in after the duration.
std::string With(const std::string& change) {
    return R"({"duration": 2, )" + change + R"(, "timeline": [{"at": 0, "type": "message"}]})";
}

struct Case {
    const char* name;
    std::string text;
    const char* message; // what the error line says after the file's name
};

TEST(MalformedScenario, EachGivesItsMessageAndExitCodeAndNoReport) {
    const Case cases[] = {
        {"invalid JSON", R"({"duration": 2, "timeline": [})",
         "invalid JSON: parse error at line 1, column 30"},
        {"empty file", "", "invalid JSON: parse error at line 1, column 1"},
        {"number too large", R"({"duration": 1e999, "timeline": []})",
         "invalid JSON: number overflow parsing '1e999'"},
        {"not an object", "[1, 2, 3]", "top level: expected an object"},
        {"missing duration", R"({"timeline": []})", "duration: required field is missing"},
        {"missing timeline", R"({"duration": 2})", "timeline: required field is missing"},
        {"wrong type", R"({"duration": "ten", "timeline": []})", "duration: expected a number"},
        {"negative time step", With(R"("timeStep": -0.01)"),
         "timeStep: must be greater than 0 (got -0.01)"},
        {"zero time step", With(R"("timeStep": 0)"), "timeStep: must be greater than 0 (got 0)"},
        {"too many updates", With(R"("timeStep": 1e-9)"), "timeStep: 1e-09 s over 2 s"},
        {"short position", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                               {"name": "b", "position": [1, 2]}])"),
         "actors[1].position: expected an array of 3 numbers"},
        {"missing position", With(R"("actors": [{"name": "a"}])"),
         "actors[0].position: required field is missing"},
        {"misspelt field", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                "eligable1": false}])"),
         "actors[0].eligable1: unknown field"},
        {"type code out of range", With(R"("actors": [{"name": "a", "position": [0, 0, 0],
                                                        "typeCode": 256}])"),
         "actors[0].typeCode: expected a whole number from 0 to 255"},
        {"a second actor of one name", With(R"("actors": [{"name": "a", "position": [0, 0, 0]},
                                                           {"name": "a", "position": [1, 0, 0]}])"),
         "actors[1].name: a second actor named \"a\""},
        {"unknown event type", R"({"duration": 2, "timeline": [{"at": 0, "type": "jump"}]})",
         "timeline[0].type: unknown event type \"jump\""},
        {"event without time", R"({"duration": 2, "timeline": [{"type": "shoot"}]})",
         "timeline[0].at: required field is missing"},
        {"event after the end", R"({"duration": 2, "timeline": [{"at": 3, "type": "shoot"}]})",
         "timeline[0].at: 3 is after the end of the scenario (duration 2)"},
        {"field of another event type",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "hold": 1}]})",
         "timeline[0].hold: unknown field"},
        {"zero direction",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "shoot", "direction": [0, 0, 0]}]})",
         "timeline[0].direction: a direction must not be [0, 0, 0]"},
        {"unknown spell", R"({"duration": 2, "timeline": [{"at": 0, "type": "cast",
                                                           "spell": "frost"}]})",
         "timeline[0].spell: no spell named \"frost\" in spells"},
        {"unknown caster", R"({"duration": 2, "spells": [{"name": "frost"}],
                               "timeline": [{"at": 0, "type": "cast", "spell": "frost",
                                             "caster": "mage"}]})",
         "timeline[0].caster: no actor named \"mage\""},
        {"companion event without companion",
         R"({"duration": 2, "timeline": [{"at": 0, "type": "companion", "target": null}]})",
         "timeline[0]: a companion event needs the companion plug-in"},
        {"overlapping presses", R"({"duration": 9, "timeline": [
                                      {"at": 0, "type": "press", "hold": 3},
                                      {"at": 1, "type": "press", "hold": 1}]})",
         "timeline[1].at: the control is still held by timeline[0] until 3 s"},
    };
    SandboxProcess process;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        process.Write("bad.json", c.text);
        const ProgramRun run = process.Start({"bad.json"});
        EXPECT_EQ(run.exitCode, kBadScenario);
        EXPECT_THAT(run.err,
                    testing::StartsWith("veerbolt-sandbox: bad.json: " + std::string(c.message)));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(MalformedScenario, FilesThatCannotBeReadAndBadCommandLines) {
    SandboxProcess process;
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"missing.json"}, 2, "veerbolt-sandbox: cannot read missing.json: No such file"},
        {{"."}, 2, "veerbolt-sandbox: cannot read .: it is a directory"},
        {{"--no-such-option"}, 2, "The following argument was not expected: --no-such-option"},
        {{"--plugin", "missing.so"}, 1, "veerbolt-sandbox: cannot load the plug-in missing.so"},
        {{"--plugin", VEERBOLT_COMPANION_MODULE}, 1, "is not an SKSE plug-in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramRun run = process.Start(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_THAT(run.err, testing::HasSubstr(c.message));
        EXPECT_EQ(run.out, "");
    }
}

TEST(MalformedScenario, AnOutputThatCannotBeWrittenFailsAfterTheReport) {
    SandboxProcess process;
    const ProgramRun run = process.Start({"--svg", "no/such/folder/picture.svg"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, testing::HasSubstr("cannot write no/such/folder/picture.svg"));
    EXPECT_THAT(run.out, testing::HasSubstr("Summary:"));
}

} // namespace
} // namespace sandbox_test
