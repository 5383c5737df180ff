#include "sandbox/scenario/scenario_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

const std::string& WhatAScenarioIs() {
    static const std::string text =
        std::string("a scenario is a regular file of at most ") + kMaxScenarioSizeText + " (" +
        std::to_string(kMaxScenarioBytes) + " bytes), or - for standard input";
    return text;
}

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw ScenarioError("cannot read " + name + ": " + why);
}

const char* KindOf(mode_t mode) {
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
            Refuse(name, std::strerror(errno));
        }
        if (text.size() + static_cast<std::size_t>(got) > kMaxScenarioBytes) {
            Refuse(name,
                   std::string("more than ") + kMaxScenarioSizeText + "; " + WhatAScenarioIs());
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

} // namespace

std::string ScenarioSourceName(const std::string& path) {
    return path == "-" ? "standard input" : path;
}

std::string ReadScenarioText(const std::string& path) {
    const std::string name = ScenarioSourceName(path);
    if (path == "-") {
        return ReadBounded(STDIN_FILENO, name);
    }
    // Without blocking: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Refuse(name, std::strerror(errno));
    }
    const Descriptor file(fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        Refuse(name, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        Refuse(name, std::string("it is ") + KindOf(status.st_mode) + "; " + WhatAScenarioIs());
    }
    if (static_cast<std::uint64_t>(status.st_size) > kMaxScenarioBytes) {
        Refuse(name, "it is " + std::to_string(status.st_size) + " bytes; " + WhatAScenarioIs());
    }
    return ReadBounded(fd, name);
}

} // namespace sandbox
