// Capturing standard output on POSIX: an unlinked temporary file (tmpfile) dup2'ed over it.

#include "sandbox/play/stdout_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace sandbox {

struct StdoutCapture::Sink {
    std::FILE* file = nullptr;
    int savedStdout = -1;
    // Bytes already returned by Take, and the offset the next read starts at.
    long taken = 0;
};

StdoutCapture::StdoutCapture() : sink_(std::make_unique<Sink>()) {
    // Output buffered before the capture still goes to the real standard output.
    std::fflush(stdout);
    sink_->file = std::tmpfile();
    if (sink_->file == nullptr) {
        throw std::runtime_error(std::string("cannot catch the plug-in's log lines: ") +
                                 std::strerror(errno));
    }
    sink_->savedStdout = dup(STDOUT_FILENO);
    // On failure the saved descriptor and the file are closed before throwing; errno is kept
    // first, since close may change it.
    if (sink_->savedStdout < 0 || dup2(fileno(sink_->file), STDOUT_FILENO) < 0) {
        const int error = errno;
        if (sink_->savedStdout >= 0) {
            close(sink_->savedStdout);
        }
        std::fclose(sink_->file);
        throw std::runtime_error(std::string("cannot catch the plug-in's log lines: ") +
                                 std::strerror(error));
    }
}

StdoutCapture::~StdoutCapture() {
    std::fflush(stdout);
    // Flushed before restoring, so buffered output lands in the file, not on the terminal.
    dup2(sink_->savedStdout, STDOUT_FILENO);
    close(sink_->savedStdout);
    std::fclose(sink_->file);
}

std::string StdoutCapture::Take() {
    // stdio's buffer is flushed so everything written so far is in the file before it is read.
    std::fflush(stdout);
    std::string text;
    char buffer[4096];
    for (;;) {
        // pread reads at taken without moving the file position that standard output's writes
        // share; the loop ends at end of file (0) or on an error (-1).
        const ssize_t got = pread(fileno(sink_->file), buffer, sizeof buffer, sink_->taken);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        sink_->taken += got;
    }
    return text;
}

} // namespace sandbox
