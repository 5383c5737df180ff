// Where the debug log goes when the documents folder comes from HOME: on POSIX only, since on
// Windows it can't be taken away from a test.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "log/log_file_test.h"

namespace {

namespace fs = std::filesystem;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using test::kEditorLine;
using test::kVersionLine;
using test::LogFileTest;

// With HOME unset there is no documents folder: the folder lookup and its assertion are logged to
// standard output only, and the refused runtime's version line and "Load" still follow.
TEST_F(LogFileTest, NoDocumentsFolderLogsTwoLinesAndRunsOnWithoutAFile) {
    logs_.UnsetHome();

    const std::string output = RunGameStart(0x01050260);
    StopHost();

    EXPECT_EQ(output,
              test::OutputLines({
                  "SHGetFolderPath 00000005 failed (result = 80004005 lasterr = 00000002)",
                  "Assertion failed in IDebugLog (64): SUCCEEDED(err) (code = FFFFFFFF80004005 "
                  "(-2147467259))",
                  kVersionLine,
                  "Load",
              }));
    // No file and no folder: the root the test owns stays empty.
    EXPECT_TRUE(fs::is_empty(logs_.Root()));
}

TEST_F(LogFileTest, PathOverTheLimitOpensNoFile) {
    // HOME + "/Documents" + "/My Games/Skyrim Special Edition/SKSE/Veerbolt.log"
    constexpr std::size_t kAddedLength = 10 + 50;
    // 259 and 260 sit on either side of the limit: the first must open a file, the second must
    // not.
    for (const std::size_t pathLength : {std::size_t{259}, std::size_t{260}}) {
        SCOPED_TRACE(pathLength);
        StopHost();
        // For 259 that leaves 259 - 60 = 199 characters for HOME itself.
        const std::size_t homeLength = pathLength - kAddedLength;
        const std::string prefix = logs_.Root().string() + "/";
        ASSERT_LT(prefix.size(), homeLength);
        // The root's own path is padded with 'h' to reach exactly homeLength.
        const fs::path home = prefix + std::string(homeLength - prefix.size(), 'h');
        fs::create_directory(home);
        logs_.SetHome(home);
        // Confirms the arithmetic before relying on it.
        ASSERT_EQ(logs_.File().string().size(), pathLength);

        CaptureStdout();
        sim::Host& host = StartHost();
        // The editor flag makes the query refuse with one log line, giving the file something to
        // hold.
        host.Query(sim::Host::kRuntime1_5_39, 1);
        EXPECT_EQ(GetCapturedStdout(), test::OutputLines({kEditorLine}));
        if (pathLength <= 259) {
            EXPECT_EQ(logs_.Read(), test::LogLines({kEditorLine}));
        } else {
            // Over the limit not even the My Games folder is made, yet standard output still got
            // the line.
            EXPECT_FALSE(fs::exists(logs_.Documents() / "My Games"));
        }
        // Removed so the next length starts from an empty root.
        fs::remove_all(home);
    }
}

} // namespace
