/*
 * Works out a FileIdentity with stat. An existing file is known by its device and inode. A missing
 * file is known by its folder's device and inode plus its name. A path whose folder is also
 * missing is known by its absolute, normalised spelling.
 */
#include "sandbox/common/file_identity.h"

#include <sys/stat.h>

#include <filesystem>

namespace sandbox {

FileIdentity IdentityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return {status.st_dev, status.st_ino, {}, {}};
    }
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (::stat(folder.c_str(), &status) == 0) {
        return {status.st_dev, status.st_ino, file.filename().string(), {}};
    }
    // Nothing to resolve: such a file can't be written anyway, but two of them still compare.
    std::error_code ignored;
    return {0, 0, {}, fs::absolute(file, ignored).lexically_normal().string()};
}

// Only a regular file has an identity. A failed fstat, a terminal or a pipe gives nothing.
std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino, {}, {}};
}

} // namespace sandbox
