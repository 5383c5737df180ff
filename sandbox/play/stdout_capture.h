#pragma once
// Catches what the process writes to standard output while a plug-in runs in it, so that the
// plug-in's log lines land in the report and not between its lines.

#include <cstdio>
#include <string>

namespace sandbox {

class StdoutCapture {
public:
    StdoutCapture();  // starts capturing; throws std::runtime_error when it can't
    ~StdoutCapture(); // gives standard output back
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // What was written since the last call.
    std::string Take();

private:
    std::FILE* sink_ = nullptr;
    int savedStdout_ = -1;
    long taken_ = 0;
};

} // namespace sandbox
