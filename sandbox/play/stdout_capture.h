#pragma once
// Catches what the process writes to standard output while a plug-in runs in it, so that the
// plug-in's log lines land in the report and not between its lines: standard output goes into a
// temporary file that the system removes however the program ends (stdout_capture_posix.cpp,
// stdout_capture_win32.cpp). The plug-in's line ends are taken as it writes them, a line feed.

#include <memory>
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
    struct Sink; // the system's own
    std::unique_ptr<Sink> sink_;
};

} // namespace sandbox
