#pragma once
// Which file a path names, by identity rather than by spelling: `./a.svg` and `a.svg`, a symbolic
// link and its target, and two hard links of one file are the same file, and so are `A.SVG` and
// `a.svg` on Windows. POSIX compares device and inode; Windows the volume's serial number and the
// file's index (file_identity_posix.cpp, file_identity_win32.cpp).

#include <cstdint>
#include <optional>
#include <string>

#include "sandbox/common/standard_streams.h"

namespace sandbox {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0; // of the file; of its folder when the file does not exist yet
    std::string name;       // empty for an existing file; else its name in that folder, as the
                            // system compares names (upper case on Windows)
    std::string unresolved; // a path whose folder is missing, made absolute and tidied

    bool operator==(const FileIdentity&) const = default;
};

// An existing file (symbolic links followed) is its own identity; a file that does not exist yet
// is its folder's and its name there.
FileIdentity IdentityOf(const std::string& path);

// The file behind a standard stream, when it is a regular file (not a terminal, pipe or device).
std::optional<FileIdentity> IdentityOfStandardStream(StandardStream stream);

// A symbolic link that leads to no file (its target is missing, or the links go round in a loop).
bool IsDanglingLink(const std::string& path);

} // namespace sandbox
