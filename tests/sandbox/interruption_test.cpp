// The program stopped or hindered by the system while it works: a signal while an output's hidden
// temporary is being written or while the plug-in plays in its scratch documents folder, a
// standard output whose reader went away, too little memory (a file-size limit is with the other
// failed writes, in output_safety_test.cpp). No temporary stays, no earlier output is lost, and
// the exit status and one line say what happened.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "child_process.h"
#include "sandbox_process.h"

namespace sandbox_test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

constexpr int kOutOfMemory = 3;
constexpr int kReaderGone = 141;

const std::string kScenario =
    R"({"duration": 1, "actors": [{"name": "wolf", "position": [0, 800, 0]}],
    "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})";

// Arrows shot straight up at many steps a second: a CSV of some 10 MB, long enough to be
// caught while it is written.
std::string ManyUpdates(int shots, double timeStep) {
    std::string timeline = R"({"at": 0, "type": "message"})";
    for (int i = 1; i <= shots; ++i) {
        timeline += R"(, {"at": )" + std::to_string(0.01 * i) +
                    R"(, "type": "shoot", "direction": [0, 0, 1]})";
    }
    return R"({"duration": 10, "timeStep": )" + std::to_string(timeStep) + R"(, "timeline": [)" +
           timeline + "]}";
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != ".stdout" && name != ".stderr") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool StartsWith(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

TEST(Interruption, ASignalLeavesEveryFileWholeOrAsItWasAndNoTemporary) {
    const struct {
        const char* name;
        int signal;
        bool whilePlaying; // else while the CSV's temporary is written
        const char* message;
    } cases[] = {
        {"SIGINT at the CSV's temporary", SIGINT, false,
         "veerbolt-sandbox: stopped by SIGINT (interrupted); every file is whole or as it was\n"},
        {"SIGTERM at the CSV's temporary", SIGTERM, false,
         "veerbolt-sandbox: stopped by SIGTERM; every file is whole or as it was\n"},
        {"SIGHUP while the plug-in plays", SIGHUP, true,
         "veerbolt-sandbox: stopped by SIGHUP (the terminal went away); every file is whole or "
         "as it was\n"},
    };
    // A busy machine may let the program finish with the temporary between the moment the test
    // sees it and the moment the program stops: that run shows nothing, and is made again.
    constexpr int kAttempts = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int attempt = 1;; ++attempt) {
            SandboxProcess process;
            process.Write("mine.json", ManyUpdates(20, 0.001));
            process.Write("rows.csv", "the old rows");
            const fs::path scratch = process.Folder() / "tmp";
            fs::create_directory(scratch);
            Child child(
                {.arguments = {"mine.json", "--quiet", "--svg", "first.svg", "--csv", "rows.csv"},
                 .folder = process.Folder(),
                 .environment = {"TMPDIR=" + scratch.string()}});
            // Stopped the moment the temporary is there, then signalled: the signal lands while it
            // is.
            const std::string temporary =
                c.whilePlaying
                    ? WaitForName(
                          scratch,
                          [](const std::string& name) {
                              return StartsWith(name, "veerbolt-sandbox-");
                          },
                          std::chrono::seconds(30))
                    : WaitForName(
                          process.Folder(),
                          [](const std::string& name) { return StartsWith(name, ".rows.csv."); },
                          std::chrono::seconds(30));
            ASSERT_FALSE(temporary.empty());
            child.Signal(SIGSTOP);
            if (!fs::exists((c.whilePlaying ? scratch : process.Folder()) / temporary)) {
                child.Signal(SIGKILL);
                child.Signal(SIGCONT);
                child.Wait();
                ASSERT_LT(attempt, kAttempts) << "the temporary was always gone before the stop";
                continue;
            }
            child.Signal(c.signal);
            child.Signal(SIGCONT);
            const int status = child.Wait();

            ASSERT_TRUE(WIFSIGNALED(status)) << child.Err();
            EXPECT_EQ(WTERMSIG(status), c.signal);
            EXPECT_THAT(child.Err(), EndsWith(c.message));
            EXPECT_EQ(ReadText(process.Folder() / "rows.csv"), "the old rows");
            EXPECT_TRUE(fs::is_empty(scratch));
            if (c.whilePlaying) {
                EXPECT_THAT(Names(process.Folder()), ElementsAre("mine.json", "rows.csv", "tmp"));
            } else {
                // The picture, written on the other thread, is there whole if it was done before
                // the signal, else not at all; no temporary of either stays.
                std::vector<std::string> names = Names(process.Folder());
                if (names.front() == "first.svg") {
                    EXPECT_THAT(ReadText(process.Folder() / "first.svg"), EndsWith("</svg>\n"));
                    names.erase(names.begin());
                }
                EXPECT_THAT(names, ElementsAre("mine.json", "rows.csv", "tmp"));
            }
            break;
        }
    }
}

TEST(Interruption, AStandardOutputWhoseReaderWentAwayStillLetsEveryFileBeWritten) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {"the report",
         {"mine.json", "--json", "r.json", "--csv", "rows.csv"},
         "veerbolt-sandbox: standard output was closed before the report ended (a broken pipe); "
         "every file was still written\n"},
        {"an output named -",
         {"mine.json", "--csv", "-", "--json", "r.json"},
         "veerbolt-sandbox: standard output was closed before --csv - ended (a broken pipe); "
         "every file was still written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxProcess process;
        process.Write("mine.json", kScenario);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        ::close(pipe[0]); // gone before the first byte
        Child child({.arguments = c.arguments,
                     .folder = process.Folder(),
                     .environment = {},
                     .standardOutput = pipe[1]});
        ::close(pipe[1]);
        const int status = child.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), kReaderGone);
        EXPECT_THAT(child.Err(), EndsWith(c.message));
        EXPECT_THAT(child.Err(), HasSubstr("veerbolt-sandbox: wrote r.json\n"));
        EXPECT_THAT(ReadText(process.Folder() / "r.json"), EndsWith("}\n"));
    }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(Interruption, RunningOutOfMemoryHasItsOwnExitCodeAndMessage) {
    if (kSanitized) {
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit under a memory limit";
    }
    SandboxProcess process;
    // A simulated world of some 240 MB (a hundred thousand actors, within the sandbox's bounds),
    // under a limit of 200 MB.
    std::string actors;
    for (int i = 0; i < 100000; ++i) {
        actors += (i == 0 ? "" : ",") + std::string(R"({"name": "a)") + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(i % 300) + ", " +
                  std::to_string(1000 + i / 300) + ", 0]}";
    }
    process.Write("crowd.json", R"({"duration": 1, "actors": [)" + actors +
                                    R"(], "timeline": [{"at": 0.1, "type": "shoot"}]})");
    const ProgramRun run =
        process.StartInShell("ulimit -v 200000", {"crowd.json", "--quiet"}, "/dev/null");
    EXPECT_EQ(run.exitCode, kOutOfMemory);
    EXPECT_EQ(run.err, "veerbolt-sandbox: out of memory: the system gave the program less memory "
                       "than the scenario needs\n");
}

} // namespace
} // namespace sandbox_test
