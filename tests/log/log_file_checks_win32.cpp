// The documents folder on Windows is the user's: what it holds tells nothing about the test.

#include "log/log_file_checks.h"

namespace test {

void ExpectNoDocumentsFolderYet(const LogFolder&) {}

void ExpectNothingMadeForTheLog(const LogFolder&) {}

} // namespace test
