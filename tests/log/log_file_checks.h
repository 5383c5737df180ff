#pragma once
// What the log file tests can tell only where the documents folder is the test's own: on POSIX it
// lies under a temporary HOME; on Windows it is the user's, which may exist and hold anything, so
// there these check nothing.

#include "support/log_folder.h"

namespace test {

// The documents folder doesn't exist yet.
void ExpectNoDocumentsFolderYet(const LogFolder& logs);
// Nothing at all was made for the log, not even the documents folder.
void ExpectNothingMadeForTheLog(const LogFolder& logs);

} // namespace test
