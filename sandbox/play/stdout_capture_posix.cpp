#include "sandbox/play/stdout_capture.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace sandbox {

StdoutCapture::StdoutCapture() {
    std::fflush(stdout);
    sink_ = std::tmpfile();
    if (sink_ == nullptr) {
        throw std::runtime_error(std::string("cannot capture standard output: ") +
                                 std::strerror(errno));
    }
    savedStdout_ = dup(STDOUT_FILENO);
    if (savedStdout_ < 0 || dup2(fileno(sink_), STDOUT_FILENO) < 0) {
        const int error = errno;
        if (savedStdout_ >= 0) {
            close(savedStdout_);
        }
        std::fclose(sink_);
        throw std::runtime_error(std::string("cannot capture standard output: ") +
                                 std::strerror(error));
    }
}

StdoutCapture::~StdoutCapture() {
    std::fflush(stdout);
    dup2(savedStdout_, STDOUT_FILENO);
    close(savedStdout_);
    std::fclose(sink_);
}

std::string StdoutCapture::Take() {
    std::fflush(stdout);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = pread(fileno(sink_), buffer, sizeof buffer, taken_);
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        taken_ += got;
    }
    return text;
}

} // namespace sandbox
