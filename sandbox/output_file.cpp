/*
 * Writes an output so a reader finds either the old file or the whole new one: a new path or a
 * regular file goes through a temporary beside it that is renamed over it, while a device or pipe
 * is written in place.
 */
#include "sandbox/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace sandbox {
namespace {

std::string SystemError() {
    return std::strerror(errno);
}

// Every byte, through short writes and interruptions.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t done = ::write(fd, text.data(), text.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

std::optional<std::string> WriteInPlace(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return SystemError();
    }
    const bool written = WriteAll(fd, text);
    // Kept before close, which may change errno; a close failure is reported only when the write
    // itself succeeded.
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        return SystemError();
    }
    if (!written) {
        return std::strerror(writeError);
    }
    return std::nullopt;
}

// The mode a new file gets from the process's umask.
mode_t NewFileMode() {
    // The mask can only be read by setting it, so it is set to zero and restored at once: a mask
    // of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<std::string> WriteAndReplace(const std::string& target, mode_t mode,
                                           std::string_view text) {
    namespace fs = std::filesystem;
    const fs::path file(target);
    const fs::path folder = file.parent_path();
    // In the same folder, so the rename stays on one file system: out/a.json gets
    // out/.a.json.XXXXXX, whose X's mkostemp replaces.
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return SystemError();
    }
    // mkostemp makes the file for its owner alone, so the mode is set before the rename, and fsync
    // puts the text on disk first.
    bool done = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done && ::rename(temporary.c_str(), target.c_str()) != 0) {
        done = false;
        error = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        return std::strerror(error);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view text) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return SystemError();
        }
        return WriteAndReplace(path, NewFileMode(), text);
    }
    if (S_ISDIR(status.st_mode)) {
        return std::string("it is a directory");
    }
    if (!S_ISREG(status.st_mode)) {
        return WriteInPlace(path, text); // nothing there to replace
    }
    char resolved[PATH_MAX];
    // realpath follows links, so the rename replaces the file a link points at and leaves the
    // link; the old permission bits, setuid, setgid and sticky included, carry over.
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return SystemError();
    }
    return WriteAndReplace(resolved, status.st_mode & 07777, text);
}

} // namespace sandbox
