// A held file on POSIX: a descriptor with an open-file write lock.

#include "support/held_file.h"

#include <fcntl.h>
#include <unistd.h>

namespace test {

HeldFile::HeldFile(const std::filesystem::path& path, std::string_view content) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    handle_ = fd;
    // What a deny-write open holds on POSIX: a write lock on the whole file.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    held_ = write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

HeldFile::~HeldFile() {
    if (handle_ != -1) {
        close(static_cast<int>(handle_));
    }
}

} // namespace test
