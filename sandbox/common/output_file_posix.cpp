#include "sandbox/common/output_file.h"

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

// The mode a new file gets from the process's umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::OutputFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            Fail(errno);
            return;
        }
        target_ = path;
        mode_ = NewFileMode();
    } else if (S_ISDIR(status.st_mode)) {
        failure_ = "it is a directory";
        return;
    } else if (!S_ISREG(status.st_mode)) {
        // Nothing there to replace.
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            Fail(errno);
        }
        return;
    } else {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            Fail(errno);
            return;
        }
        target_ = resolved;
        mode_ = status.st_mode & 07777;
    }
    namespace fs = std::filesystem;
    const fs::path file(target_);
    temporary_ = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        Fail(errno);
    }
}

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Fail(int error) {
    if (!failure_) {
        failure_ = std::strerror(error);
    }
}

void OutputFile::Discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void OutputFile::Write(std::string_view text) {
    // Every byte, through short writes and interruptions.
    while (!failure_ && !text.empty()) {
        const ssize_t done = ::write(fd_, text.data(), text.size());
        if (done < 0) {
            if (errno != EINTR) {
                Fail(errno);
            }
            continue;
        }
        text.remove_prefix(static_cast<std::size_t>(done));
    }
}

std::optional<std::string> OutputFile::Commit() {
    if (!failure_ && !temporary_.empty() &&
        (::fchmod(fd_, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd_) != 0)) {
        Fail(errno);
    }
    if (fd_ >= 0) {
        if (::close(fd_) != 0) {
            Fail(errno);
        }
        fd_ = -1;
    }
    if (!failure_ && !temporary_.empty()) {
        if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
            Fail(errno);
        } else {
            temporary_.clear();
        }
    }
    Discard();
    return failure_;
}

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view text) {
    OutputFile file(path);
    file.Write(text);
    return file.Commit();
}

} // namespace sandbox
