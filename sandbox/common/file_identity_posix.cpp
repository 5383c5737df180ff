// File identity on POSIX: device and inode.

#include "sandbox/common/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "sandbox/common/utf8_path.h"

namespace sandbox {
namespace {

// The fields are widened to 64 bits. Name and unresolved stay empty, which is what marks an
// existing file.
FileIdentity Existing(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino),
            {},
            {}};
}

} // namespace

FileIdentity IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return Existing(status);
    }
    namespace fs = std::filesystem;
    const fs::path file = PathOf(path);
    // A bare name such as "a.svg" has an empty parent, so the current folder stands for it.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (::stat(folder.c_str(), &status) == 0) {
        FileIdentity identity = Existing(status);
        // The name is kept exactly as given, with no case folding, so "A.svg" and "a.svg" in one
        // folder differ.
        identity.name = Utf8Of(file.filename());
        return identity;
    }
    // Nothing to resolve: such a file can't be written anyway, but two of them still compare.
    std::error_code ignored;
    // Device and inode are 0 here, so two such paths are equal only when their normalised absolute
    // forms match: "x/../y/a" and "y/a" do.
    return {0, 0, {}, Utf8Of(fs::absolute(file, ignored).lexically_normal())};
}

std::optional<FileIdentity> IdentityOfStandardStream(StandardStream stream) {
    const int fd = stream == StandardStream::Input    ? STDIN_FILENO
                   : stream == StandardStream::Output ? STDOUT_FILENO
                                                      : STDERR_FILENO;
    struct stat status {};
    // A terminal, pipe or device gives nothing, as does a failed fstat.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return Existing(status);
}

bool IsDanglingLink(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself. A path that is not a link, or does not exist, is not
    // dangling.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return false;
    }
    // stat follows the link. Only a missing target (ENOENT) or a loop (ELOOP) counts as dangling;
    // other errors, such as a permission error, do not.
    return ::stat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ELOOP);
}

} // namespace sandbox
