// Outputs on POSIX: mkostemp beside the target, fsync, rename.

#include "sandbox/common/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "sandbox/common/utf8_path.h"

namespace sandbox {
namespace {

// The mode a new file gets from the process's umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string SystemWords(int error) {
    return std::strerror(error);
}

} // namespace

OutputFile::OutputFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            Fail(SystemWords(errno));
            return;
        }
        if (::lstat(path.c_str(), &status) == 0) {
            // Renaming over the link would put a file in its place: a link stays a link.
            failure_ = "it is a symbolic link to a file that does not exist";
            return;
        }
        target_ = path;
        mode_ = NewFileMode();
    } else if (S_ISDIR(status.st_mode)) {
        failure_ = "it is a directory";
        return;
    } else if (!S_ISREG(status.st_mode)) {
        // Nothing there to replace.
        handle_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (handle_ < 0) {
            Fail(SystemWords(errno));
        }
        return;
    } else {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            Fail(SystemWords(errno));
            return;
        }
        target_ = resolved;
        mode_ = status.st_mode & 07777;
    }
    namespace fs = std::filesystem;
    const fs::path file = PathOf(target_);
    std::string name =
        Utf8Of(file.parent_path() / PathOf(TemporaryStem(Utf8Of(file.filename())) + "XXXXXX"));
    int made = -1;
    int error = 0;
    const bool held = held_.Make(false, [&]() -> std::optional<std::string> {
        made = ::mkostemp(name.data(), O_CLOEXEC); // fills in the X's
        if (made < 0) {
            error = errno;
            return std::nullopt;
        }
        return name;
    });
    if (!held) {
        if (made >= 0) {
            ::close(made);
        }
        failure_ = error != 0 ? SystemWords(error) : "the program is being stopped";
        return;
    }
    handle_ = made;
    temporary_ = name;
}

void OutputFile::Write(std::string_view text) {
    // Every byte, through short writes and interruptions.
    while (!failure_ && !text.empty()) {
        const ssize_t done = ::write(static_cast<int>(handle_), text.data(), text.size());
        if (done < 0) {
            if (errno != EINTR) {
                Fail(SystemWords(errno));
            }
            continue;
        }
        text.remove_prefix(static_cast<std::size_t>(done));
        written_ += static_cast<std::uint64_t>(done);
    }
#if defined(__linux__)
    // A large file goes to the disk while the rest is still being written, so that flushing it at
    // the end waits for its last piece only. Only a hint: the flush reports any failure.
    constexpr std::uint64_t kPiece = std::uint64_t{8} << 20;
    if (!failure_ && !temporary_.empty() && written_ - sent_ >= kPiece) {
        ::sync_file_range(static_cast<int>(handle_), static_cast<off_t>(sent_),
                          static_cast<off_t>(written_ - sent_), SYNC_FILE_RANGE_WRITE);
        sent_ = written_;
    }
#endif
}

void OutputFile::Seal() {
    const int fd = static_cast<int>(handle_);
    if (::fchmod(fd, static_cast<mode_t>(mode_)) != 0 || ::fsync(fd) != 0) {
        Fail(SystemWords(errno));
    }
}

void OutputFile::Close() {
    if (handle_ >= 0) {
        if (::close(static_cast<int>(handle_)) != 0) {
            Fail(SystemWords(errno));
        }
        handle_ = -1;
    }
}

bool OutputFile::RenameOver() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(SystemWords(errno));
        return false;
    }
    return true;
}

void OutputFile::RemoveTemporary() {
    ::unlink(temporary_.c_str());
}

} // namespace sandbox
