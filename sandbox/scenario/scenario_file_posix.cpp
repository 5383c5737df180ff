// A scenario's text on POSIX: open without waiting (a named pipe with no writer), fstat, read as
// far as it needs.

#include "sandbox/scenario/scenario_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "sandbox/common/utf8_path.h"
#include "sandbox/scenario/scenario_source.h"

namespace sandbox {
namespace {

// Names the kind of a non-regular file for the refusal message; any kind not listed gets the plain
// phrase.
const char* FileTypeOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

// Closes the descriptor however ReadScenarioText leaves, including when a refusal throws after
// open succeeded.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// Reads as far as the scenario needs, never past its limit: standard input may be endless.
ScenarioText ReadBounded(int fd, ScenarioReading reading, const std::string& name) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return reading.Finish();
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // The descriptor may be non-blocking, either opened that way or standard input set so
            // by whoever supplied it. poll waits with no timeout until data or the end of input
            // arrives, instead of spinning on read.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd wait{fd, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
            RefuseScenario(name, std::strerror(errno));
        }
        // False means a page's scenario is complete, or the read is past where it could end; what
        // follows is left unread.
        if (!reading.Take({buffer, static_cast<std::size_t>(got)})) {
            return reading.Finish();
        }
    }
}

} // namespace

ScenarioText ReadScenarioText(const std::string& path) {
    const std::string name = ScenarioSourceName(path);
    if (path == "-") {
        return ReadBounded(STDIN_FILENO, ScenarioReading(name, "", std::nullopt), name);
    }
    // Without blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // A missing or unreadable file is refused in the system's own words.
    if (fd < 0) {
        RefuseScenario(name, std::strerror(errno));
    }
    const Descriptor file(fd);
    struct stat status {};
    // Uses fstat on the opened descriptor, not on the path, so the type checked is that of the
    // very file that will be read.
    if (::fstat(fd, &status) != 0) {
        RefuseScenario(name, std::strerror(errno));
    }
    // A directory, device, pipe or socket is refused before any read, so an endless device is
    // never taken in.
    if (!S_ISREG(status.st_mode)) {
        RefuseScenario(name, std::string("it is ") + FileTypeOf(status.st_mode) + "; " +
                                 WhatAScenarioIs());
    }
    // st_size lets the reading refuse an oversized file on its first piece.
    return ReadBounded(fd,
                       ScenarioReading(name, Utf8Of(PathOf(path).filename()),
                                       static_cast<std::uint64_t>(status.st_size)),
                       name);
}

} // namespace sandbox
