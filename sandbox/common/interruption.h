#pragma once
// How the program ends when the system asks it to stop: SIGINT, SIGTERM or SIGHUP on POSIX;
// Ctrl+C, Ctrl+Break or the console window closing on Windows. Every temporary then being written
// (an output's hidden file, the plug-in's scratch documents folder) is removed, one line on
// standard error says what stopped the program, and it ends as that signal ends a program: on
// POSIX killed by it, on Windows with exit code 128 + its number (130 for Ctrl+C). Files already
// written stay whole; the others stay as they were.
//
// Writing past a file-size limit (SIGXFSZ) or into a pipe whose reader went away (SIGPIPE) stops
// nothing: the write fails with the system's reason, which the writer reports.

#include <functional>
#include <optional>
#include <string>

namespace sandbox {

void InstallInterruptionHandlers();

// A temporary file or folder that an interruption removes, for as long as it is held.
class Temporary {
public:
    Temporary() = default;
    ~Temporary() { Forget(); }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Makes the temporary through `make`, which creates it and gives its path (nothing when it
    // could not), such that an interruption at any moment finds it or finds nothing made. False
    // when nothing was made; `make` is not called when the program is already being stopped.
    bool Make(bool folder, const std::function<std::optional<std::string>()>& make);
    // It was renamed or removed: nothing is left for an interruption to remove.
    void Forget();

private:
    int slot_ = -1;
};

} // namespace sandbox
