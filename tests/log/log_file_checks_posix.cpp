// The documents folder on POSIX is the test's own: its absence and emptiness tell what was made.

#include "log/log_file_checks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace test {

void ExpectNoDocumentsFolderYet(const LogFolder& logs) {
    ASSERT_FALSE(std::filesystem::exists(logs.Documents()));
}

void ExpectNothingMadeForTheLog(const LogFolder& logs) {
    EXPECT_TRUE(std::filesystem::is_empty(logs.Root()));
}

} // namespace test
