// LogMessage on an open log: the exact bytes of the file and of standard output.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "log/debug_log.h"
#include "support/log_folder.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The log opened in a documents folder of the test's own, closed again afterwards.
class LogMessageTest : public testing::Test {
protected:
    void SetUp() override { veerbolt::OpenDebugLog(); }
    void TearDown() override { veerbolt::CloseDebugLog(); }

    test::LogFolder logs_;
};

TEST_F(LogMessageTest, EachLineIsInTheFileAndOnStandardOutputAtOnce) {
    CaptureStdout();
    veerbolt::LogMessage("Fixsight is detected, base address %p, lockon target %p",
                         reinterpret_cast<void*>(std::uintptr_t{0x00007FFA12AB0000}),
                         reinterpret_cast<void*>(std::uintptr_t{0x000001C2D3E4F5A6}));
    veerbolt::LogMessage("%s", "");
    veerbolt::LogMessage("first\nsecond");
    const std::string output = GetCapturedStdout();

    constexpr char kLockOnLine[] =
        "Fixsight is detected, base address 00007FFA12AB0000, lockon target 000001C2D3E4F5A6";
    // Read while the log is still open: every line has been flushed.
    EXPECT_EQ(logs_.Read(), test::LogLines({kLockOnLine, "", "first", "second"}));
    EXPECT_EQ(output, test::OutputLines({kLockOnLine, "", "first", "second"}));
}

TEST_F(LogMessageTest, OverlongLineIsCutAndTheNextIsWhole) {
    const std::string longText(9000, 'x');
    CaptureStdout();
    veerbolt::LogMessage("%s", longText.c_str());
    veerbolt::LogMessage("next");
    const std::string output = GetCapturedStdout();

    const std::string cut(8191, 'x');
    EXPECT_EQ(logs_.Read(), test::LogLines({cut, "next"}));
    EXPECT_EQ(output, test::OutputLines({cut, "next"}));
}

} // namespace
