// Where the debug log goes, through the plug-in as the host loads and calls it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "log/debug_log.h"
#include "log/log_file_checks.h"
#include "log/log_file_test.h"
#include "support/held_file.h"

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using test::kVersionLine;
using test::LogFileTest;
constexpr char kHeldContent[] = "held by another program";

TEST_F(LogFileTest, MissingFoldersAreCreatedAndExistingOnesKept) {
    ASSERT_NO_FATAL_FAILURE(test::ExpectNoDocumentsFolderYet(logs_)); // created along the way too
    const fs::path myGames = logs_.Documents() / "My Games";
    fs::create_directories(myGames);
    std::ofstream(myGames / "keep.txt") << "kept";

    EXPECT_EQ(RunGameStart(), test::OutputLines({"Load"}));
    EXPECT_EQ(logs_.Read(), test::LogLines({"Load"}));
    EXPECT_EQ(test::ReadFile(myGames / "keep.txt"), "kept");
    fs::remove(myGames / "keep.txt");
}

TEST_F(LogFileTest, NextRunStartsTheFileAfresh) {
    RunGameStart(0x01050260);
    StopHost();
    ASSERT_EQ(logs_.Read(), test::LogLines({kVersionLine, "Load"}));

    RunGameStart();
    EXPECT_EQ(logs_.Read(), test::LogLines({"Load"}));
}

TEST_F(LogFileTest, NamesHeldByAnotherProgramArePassedOver) {
    struct Case {
        int held;         // how many names, from the plain one on, another program holds
        const char* used; // the suffix of the name the log goes to; null for none
    };
    const Case cases[] = {{0, ""}, {1, "0"}, {2, "1"}, {5, "4"}, {6, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " names held");
        StopHost();
        logs_.RemoveLogFiles();
        fs::create_directories(logs_.Folder());
        std::list<test::HeldFile> held;
        for (int attempt = 0; attempt < c.held; ++attempt) {
            ASSERT_TRUE(
                held.emplace_back(logs_.File(test::LogFolder::Suffix(attempt)), kHeldContent)
                    .Held());
        }

        // Standard output gets every line whether or not a file does.
        EXPECT_EQ(RunGameStart(), test::OutputLines({"Load"}));

        for (int attempt = 0; attempt <= test::LogFolder::kNumberedNames; ++attempt) {
            const std::string suffix = test::LogFolder::Suffix(attempt);
            SCOPED_TRACE("Veerbolt.log" + suffix);
            if (attempt < c.held) {
                EXPECT_EQ(logs_.Read(suffix), kHeldContent);
            } else if (c.used != nullptr && suffix == c.used) {
                EXPECT_EQ(logs_.Read(suffix), test::LogLines({"Load"}));
            } else {
                EXPECT_FALSE(fs::exists(logs_.File(suffix)));
            }
        }
    }
}

// The module's open log is held like any other program's: a second opener in the same process
// (this program's own copy of the log) passes over it to the first numbered name.
TEST_F(LogFileTest, TheModulesOpenLogSendsASecondOpenerToTheFirstNumberedName) {
    sim::Host& host = StartHost();
    CaptureStdout();
    ASSERT_TRUE(host.Query().accepted);
    veerbolt::OpenDebugLog();
    veerbolt::LogMessage("second opener");
    host.Load();
    veerbolt::CloseDebugLog();
    EXPECT_EQ(GetCapturedStdout(), test::OutputLines({"second opener", "Load"}));

    EXPECT_EQ(logs_.Read(), test::LogLines({"Load"}));
    EXPECT_EQ(logs_.Read("0"), test::LogLines({"second opener"}));
    EXPECT_FALSE(fs::exists(logs_.File("1")));
}

TEST_F(LogFileTest, FolderThatCannotBeMadeLeavesNoFile) {
    // A file where the SKSE folder belongs: the folder can't be made, so no name can be opened.
    const fs::path parent = logs_.Folder().parent_path();
    fs::create_directories(parent);
    if (fs::exists(logs_.Folder()) && !fs::is_empty(logs_.Folder())) {
        GTEST_SKIP() << "the SKSE folder holds other files"; // a real user's documents folder
    }
    fs::remove(logs_.Folder());
    std::ofstream(logs_.Folder()) << "not a folder";

    EXPECT_EQ(RunGameStart(), test::OutputLines({"Load"}));
    EXPECT_EQ(Entries(parent), std::vector<std::string>{"SKSE"});
    EXPECT_EQ(test::ReadFile(logs_.Folder()), "not a folder");
    fs::remove(logs_.Folder());
}

TEST_F(LogFileTest, LinesBeforeTheQueryMakeNoFile) {
    sim::Host& host = StartHost();
    CaptureStdout();
    host.Load();
    host.SendMessage(sim::kInputLoadedMessage);
    EXPECT_EQ(GetCapturedStdout(), test::OutputLines({"Load", "Fixsight is not detected"}));
    EXPECT_FALSE(fs::exists(logs_.File()));
    test::ExpectNothingMadeForTheLog(logs_); // not even the documents folder
}

} // namespace
