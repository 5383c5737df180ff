// Where the program lives on POSIX: /proc/self/exe.

#include "sandbox/common/launch.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "sandbox/common/standard_streams.h"
#include "sandbox/common/utf8_path.h"

namespace sandbox {

// Returns an empty string when /proc/self/exe cannot be read, because the error_code overload
// reports the failure instead of throwing.
std::string ProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : Utf8Of(program.parent_path());
}

void WaitForEnter() {
    WriteText(StandardStream::Output, "\nPress Enter to close this window.\n");
    char c = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        // A read cut short by a signal (EINTR) is tried again; any other error, the end of input
        // or a newline ends the wait.
        if ((got < 0 && errno != EINTR) || got == 0 || c == '\n') {
            return;
        }
    }
}

} // namespace sandbox
