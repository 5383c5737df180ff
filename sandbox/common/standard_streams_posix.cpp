// Standard output and error on POSIX: the bytes as they are, through write.

#include "sandbox/common/standard_streams.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sandbox {
namespace {

int DescriptorOf(StandardStream stream) {
    return stream == StandardStream::Input    ? STDIN_FILENO
           : stream == StandardStream::Output ? STDOUT_FILENO
                                              : STDERR_FILENO;
}

} // namespace

bool IsTerminal(StandardStream stream) {
    // isatty returns 1 only for a terminal.
    return ::isatty(DescriptorOf(stream)) == 1;
}

// POSIX makes no difference between text and data, so line ends stay LF.
std::optional<StreamFailure> WriteText(StandardStream stream, std::string_view utf8) {
    return WriteData(stream, utf8);
}

std::optional<StreamFailure> WriteData(StandardStream stream, std::string_view bytes) {
    const int fd = DescriptorOf(stream);
    // write may take only part of the bytes, so the loop goes on with the rest. A write
    // interrupted by a signal (EINTR) is retried, and EPIPE marks the reader as gone.
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return StreamFailure{errno == EPIPE, std::strerror(errno)};
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return std::nullopt;
}

} // namespace sandbox
