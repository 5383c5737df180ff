// Where the program finds what it needs and how it hands a page on: the plug-in and the companion
// beside the program, wherever it is started from, and a missing one named; --open giving
// xdg-open the page as one argument, never through a shell, and saying so when no browser came.

#include <sys/stat.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "sandbox_process.h"

namespace sandbox_test {
namespace {

using testing::HasSubstr;

constexpr int kFailed = 1;

const std::string kScenario =
    R"({"duration": 1, "actors": [{"name": "wolf", "position": [0, 800, 0]}],
    "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})";
const std::string kCompanionScenario =
    R"({"duration": 1, "companion": {"target": null}, "timeline": [{"at": 0, "type": "message"}]})";

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy of the program and its modules in a folder of its own, started from another.
class ProgramPlace : public testing::Test {
protected:
    void SetUp() override {
        process_.Write("mine.json", kScenario);
        process_.Write("companion.json", kCompanionScenario);
        fs::create_directory(program_);
        const fs::path built = fs::path(VEERBOLT_SANDBOX_PATH).parent_path();
        for (const char* file : {"veerbolt-sandbox", "Veerbolt.so", "fixsight.dll"}) {
            fs::copy_file(built / file, program_ / file);
        }
    }

    SandboxProcess process_;
    const fs::path program_ = process_.Folder() / "my sandbox";
};

TEST_F(ProgramPlace, TheModulesBesideTheProgramArePlayedAndAMissingOneIsNamed) {
    const std::string folder = program_.string();
    const struct {
        const char* name;
        const char* removed;
        const char* scenario;
        int exitCode;
        std::string found; // in standard output, or standard error when it failed
    } cases[] = {
        {"both there", nullptr, "companion.json", 0, "Fixsight is detected"},
        {"no companion, a scenario with one", "fixsight.dll", "companion.json", kFailed,
         "veerbolt-sandbox: cannot load the companion lock-on plug-in " + folder +
             "/fixsight.dll: No such file or directory\n"},
        {"no companion, a scenario without one", "fixsight.dll", "mine.json", 0,
         "Fixsight is not detected"},
        {"no plug-in", "Veerbolt.so", "mine.json", kFailed,
         "veerbolt-sandbox: cannot load the plug-in " + folder +
             "/Veerbolt.so: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.removed != nullptr) {
            fs::rename(program_ / c.removed, process_.Folder() / c.removed);
        }
        Child child({.program = program_ / "veerbolt-sandbox",
                     .arguments = {c.scenario},
                     .folder = process_.Folder(),
                     .environment = {}});
        const int status = child.Wait();
        if (c.removed != nullptr) {
            fs::rename(process_.Folder() / c.removed, program_ / c.removed);
        }
        EXPECT_EQ(ExitCode(status), c.exitCode) << child.Err();
        EXPECT_THAT(c.exitCode == 0 ? child.Out() : child.Err(), HasSubstr(c.found));
    }
}

TEST_F(ProgramPlace, OpenHandsThePageToXdgOpenAsOneArgument) {
    // A stand-in for xdg-open that notes its arguments, one a line, and ends as it is told.
    const fs::path stand_in = process_.Folder() / "bin";
    fs::create_directory(stand_in);
    process_.Write("bin/xdg-open",
                   "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$OPENED\"\nexit \"$OPEN_EXIT\"\n");
    ::chmod((stand_in / "xdg-open").c_str(), 0755);
    const std::string page = "my page $(touch injected).html";
    const std::string opened = (process_.Folder() / "opened").string();
    const struct {
        const char* name;
        std::string path;
        const char* exit;
        std::string err; // after "wrote"
    } cases[] = {
        {"a browser", stand_in.string(), "0", ""},
        {"no browser", stand_in.string(), "3",
         "veerbolt-sandbox: cannot open " + page +
             " in a browser: xdg-open found no browser to open it with; open it yourself\n"},
        {"no xdg-open", "/nonexistent", "0",
         "veerbolt-sandbox: cannot open " + page +
             " in a browser: there is no xdg-open to start a browser with (No such file or "
             "directory); open it yourself\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(opened);
        Child child({.arguments = {"mine.json", "--html", page, "--open"},
                     .folder = process_.Folder(),
                     .environment = {"PATH=" + c.path, "OPENED=" + opened,
                                     "OPEN_EXIT=" + std::string(c.exit)}});
        EXPECT_EQ(ExitCode(child.Wait()), 0) << child.Err();
        EXPECT_EQ(child.Err(), "veerbolt-sandbox: wrote " + page + "\n" + c.err);
        if (c.path != "/nonexistent") {
            EXPECT_EQ(ReadText(opened), "1\n" + (process_.Folder() / page).string() + "\n");
        }
        EXPECT_FALSE(fs::exists(process_.Folder() / "injected"));
    }
}

} // namespace
} // namespace sandbox_test
