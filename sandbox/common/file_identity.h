#pragma once
// Which file a path names, by identity rather than by spelling: `./a.svg` and `a.svg`, a symbolic
// link and its target, and two hard links of one file are the same file.

#include <sys/types.h>

#include <optional>
#include <string>

namespace sandbox {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;        // of the file; of its directory when the file does not exist yet
    std::string name;       // empty for an existing file; else the name in that directory
    std::string unresolved; // a path whose directory is missing, made absolute and tidied

    bool operator==(const FileIdentity&) const = default;
};

// An existing file (symbolic links followed) is its device and inode; a file that does not exist
// yet is its directory's device and inode and its name there.
FileIdentity IdentityOf(const std::string& path);

// The file behind an open descriptor, when it is a regular file.
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

} // namespace sandbox
