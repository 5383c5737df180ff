// The outputs a user asks for never destroy a file: an output that is the scenario, the plug-in
// or another output is refused before anything is played, whatever its spelling; a write that
// fails leaves the old file as it was; standard error names every file written.

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "sandbox_process.h"

namespace sandbox_test {
namespace {

constexpr int kFailed = 1;
constexpr int kRefused = 2;

const std::string kScenario =
    R"({"duration": 1, "actors": [{"name": "wolf", "position": [0, 800, 0]}],
    "timeline": [{"at": 0, "type": "message"}, {"at": 0.1, "type": "shoot"}]})";

// The names in the scratch folder, the program's own captures left out: a temporary file left
// behind by a failed write shows here.
std::vector<std::string> FolderNames(const SandboxProcess& process) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(process.Folder())) {
        const std::string name = entry.path().filename().string();
        if (name != ".stdout" && name != ".stderr") {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class OutputSafety : public testing::Test {
protected:
    void SetUp() override {
        process_.Write("mine.json", kScenario);
        process_.Write("module.so", "a plug-in module");
        fs::create_symlink("mine.json", process_.Folder() / "link.json");
        fs::create_hard_link(process_.Folder() / "mine.json", process_.Folder() / "hard.json");
    }

    SandboxProcess process_;
};

TEST_F(OutputSafety, AnOutputThatIsAnInputOrAnotherOutputIsRefusedBeforePlaying) {
    fs::create_symlink("nowhere.csv", process_.Folder() / "dangling.csv");
    // The companion that the program loads, from beside it.
    const std::string companion =
        (fs::path(VEERBOLT_SANDBOX_PATH).parent_path() / "fixsight.dll").string();
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {"the scenario by another spelling",
         {"mine.json", "--svg", "./mine.json"},
         "--svg ./mine.json is the scenario (mine.json): an output never overwrites an input"},
        {"the scenario through a symbolic link",
         {"mine.json", "--csv", "link.json"},
         "--csv link.json is the scenario (mine.json)"},
        {"the scenario through a hard link",
         {"mine.json", "--json", "hard.json"},
         "--json hard.json is the scenario (mine.json)"},
        {"the plug-in module",
         {"mine.json", "--plugin", "module.so", "--svg", "module.so"},
         "--svg module.so is the plug-in module (module.so)"},
        {"the companion module beside the program",
         {"mine.json", "--json", companion},
         "--json " + companion + " is the companion module"},
        {"a symbolic link to a file that does not exist",
         {"mine.json", "--csv", "dangling.csv"},
         "--csv dangling.csv is a symbolic link to a file that does not exist: a link stays a "
         "link, so point it at a file or remove it"},
        {"two outputs, one file",
         {"mine.json", "--svg", "same.out", "--csv", "./same.out"},
         "--svg same.out and --csv ./same.out are the same file: each output needs a file of "
         "its own"},
        {"an empty output name", {"mine.json", "--svg", ""}, "--svg: the file name is empty"},
        {"an empty scenario name", {"", "--svg", "a.svg"}, "the scenario's file name is empty"},
        {"a directory", {"mine.json", "--csv", "."}, "--csv . is a directory, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = process_.Start(c.arguments);
        EXPECT_EQ(run.exitCode, kRefused);
        EXPECT_THAT(run.err, testing::StartsWith("veerbolt-sandbox: " + c.message));
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadText(process_.Folder() / "mine.json"), kScenario);
        EXPECT_EQ(ReadText(process_.Folder() / "module.so"), "a plug-in module");
    }
    EXPECT_TRUE(fs::is_symlink(process_.Folder() / "dangling.csv"));
    EXPECT_THAT(FolderNames(process_), testing::ElementsAre("dangling.csv", "hard.json",
                                                            "link.json", "mine.json", "module.so"));
}

TEST_F(OutputSafety, AnOutputWhereAStandardStreamGoesIsRefused) {
    // Replacing the file would lose what the stream wrote into it, and what it held before.
    const struct {
        const char* capture; // where the test sends the stream
        const char* message;
    } cases[] = {
        {".stdout", "veerbolt-sandbox: --json .stdout is where standard output goes: each output "
                    "needs a file of its own\n"},
        {".stderr", "veerbolt-sandbox: --json .stderr is where standard error goes: each output "
                    "needs a file of its own\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capture);
        const ProgramRun run =
            process_.StartInShell("", {"mine.json", "--json", c.capture}, "/dev/null");
        EXPECT_EQ(run.exitCode, kRefused);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(OutputSafety, ANameAsLongAsTheFileSystemTakesIsWritten) {
    // 255 bytes, the most a name may have; the hidden temporary must not make it longer.
    std::string accented;
    for (int i = 0; i < 125; ++i) {
        accented += "\xC3\xA9"; // é, two bytes
    }
    for (const std::string& name : {std::string(251, 'a') + ".csv", accented + "x.csv"}) {
        SCOPED_TRACE(name.size());
        ASSERT_EQ(name.size(), 255u);
        const ProgramRun run = process_.Start({"mine.json", "--csv", name});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "veerbolt-sandbox: wrote " + name + "\n");
        EXPECT_THAT(ReadText(process_.Folder() / name), testing::StartsWith("time,"));
        fs::remove(process_.Folder() / name);
    }
    EXPECT_THAT(FolderNames(process_),
                testing::ElementsAre("hard.json", "link.json", "mine.json", "module.so"));
}

TEST_F(OutputSafety, TheScenarioReadFromStandardInputIsAnInputToo) {
    const ProgramRun run = process_.StartInShell("", {"-", "--svg", "mine.json"}, "mine.json");
    EXPECT_EQ(run.exitCode, kRefused);
    EXPECT_EQ(run.err, "veerbolt-sandbox: --svg mine.json is the scenario (standard input): an "
                       "output never overwrites an input\n");
    EXPECT_EQ(ReadText(process_.Folder() / "mine.json"), kScenario);
}

TEST_F(OutputSafety, EachFileWrittenIsNamedAndWholeAndNoTemporaryStays) {
    process_.Write("old.csv", "old rows");
    ::chmod((process_.Folder() / "old.csv").c_str(), 0640);
    fs::create_symlink("old.csv", process_.Folder() / "rows.csv");
    const ProgramRun run =
        process_.Start({"mine.json", "--svg", "a.svg", "--csv", "rows.csv", "--json", "c.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "veerbolt-sandbox: wrote a.svg\n"
                       "veerbolt-sandbox: wrote rows.csv\n"
                       "veerbolt-sandbox: wrote c.json\n");
    EXPECT_THAT(ReadText(process_.Folder() / "a.svg"), testing::EndsWith("</svg>\n"));
    EXPECT_THAT(ReadText(process_.Folder() / "c.json"), testing::EndsWith("}\n"));
    // A link stays a link: the file it names is replaced, and keeps its permissions.
    EXPECT_TRUE(fs::is_symlink(process_.Folder() / "rows.csv"));
    EXPECT_THAT(ReadText(process_.Folder() / "old.csv"), testing::StartsWith("time,"));
    EXPECT_EQ(fs::status(process_.Folder() / "old.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_THAT(FolderNames(process_),
                testing::ElementsAre("a.svg", "c.json", "hard.json", "link.json", "mine.json",
                                     "module.so", "old.csv", "rows.csv"));
}

TEST_F(OutputSafety, AWriteThatFailsMidwayLeavesTheOldFileAndNoTemporary) {
    // A file-size limit (the shell's blocks are 512 or 1024 bytes) makes the writes over it fail
    // midway: the picture's at 4 blocks, where the report and the CSV fit; at 1 block the report
    // on standard output too. SIGXFSZ is left as the shell has it, killing, unless the program
    // sees to it itself.
    process_.Write("story.svg", "the old picture");
    const struct {
        const char* limit;
        std::vector<std::string> arguments;
        const char* err;
        std::vector<std::string> names;
    } cases[] = {
        {"ulimit -f 4",
         {"mine.json", "--svg", "story.svg", "--json", "r.json"},
         "veerbolt-sandbox: cannot write story.svg: File too large\n"
         "veerbolt-sandbox: wrote r.json\n",
         {"hard.json", "link.json", "mine.json", "module.so", "r.json", "story.svg"}},
        {"ulimit -f 1",
         {"mine.json", "--svg", "story.svg"},
         "veerbolt-sandbox: cannot write story.svg: File too large\n"
         "veerbolt-sandbox: cannot write the report to standard output: File too large\n",
         {"hard.json", "link.json", "mine.json", "module.so", "story.svg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        fs::remove(process_.Folder() / "r.json");
        const ProgramRun run = process_.StartInShell(c.limit, c.arguments, "/dev/null");
        EXPECT_EQ(run.exitCode, kFailed);
        EXPECT_EQ(run.err, c.err);
        EXPECT_THAT(run.out, testing::StartsWith("Veerbolt sandbox: mine"));
        EXPECT_EQ(ReadText(process_.Folder() / "story.svg"), "the old picture");
        EXPECT_EQ(FolderNames(process_), c.names);
    }
}

TEST_F(OutputSafety, AFolderForTemporaryFilesWhereNoneCanBeMadeIsNamed) {
    const ProgramRun run = process_.StartInShell("export TMPDIR=/proc", {"mine.json"}, "/dev/null");
    EXPECT_EQ(run.exitCode, kFailed);
    EXPECT_EQ(run.err,
              "veerbolt-sandbox: cannot make a documents folder for the plug-in's log in "
              "/proc, the folder for temporary files (TMPDIR): No such file or directory\n");
}

TEST_F(OutputSafety, AnOutputIntoAMissingFolderIsRefusedBeforePlaying) {
    const ProgramRun run = process_.Start({"mine.json", "--svg", "no/such/folder/picture.svg"});
    EXPECT_EQ(run.exitCode, kRefused);
    EXPECT_EQ(run.err, "veerbolt-sandbox: --svg no/such/folder/picture.svg: there is no folder "
                       "no/such/folder to write it into\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace sandbox_test
