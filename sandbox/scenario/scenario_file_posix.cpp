// A scenario's text on POSIX: open without waiting (a named pipe with no writer), fstat, read.

#include "sandbox/scenario/scenario_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "sandbox/scenario/scenario_source.h"

namespace sandbox {
namespace {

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

// Reads to the end, but never more than the limit: standard input may be endless.
std::string ReadBounded(int fd, const std::string& name) {
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) {
            return text;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd wait{fd, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
            RefuseScenario(name, std::strerror(errno));
        }
        AppendWithinLimit(text, {buffer, static_cast<std::size_t>(got)}, name);
    }
}

} // namespace

std::string ReadScenarioText(const std::string& path) {
    const std::string name = ScenarioSourceName(path);
    if (path == "-") {
        return ReadBounded(STDIN_FILENO, name);
    }
    // Without blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        RefuseScenario(name, std::strerror(errno));
    }
    const Descriptor file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        RefuseScenario(name, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        RefuseScenario(name, std::string("it is ") + FileTypeOf(status.st_mode) + "; " +
                                 WhatAScenarioIs());
    }
    RefuseIfPastLimit(static_cast<std::uint64_t>(status.st_size), name);
    return ReadBounded(fd, name);
}

} // namespace sandbox
