#include "support/held_file.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace test {

#if defined(_WIN32)

HeldFile::HeldFile(const std::filesystem::path& path, std::string_view content) {
    // Shared for reading and writing by this opener; a deny-write opener still conflicts with it.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    DWORD written = 0;
    held_ = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written,
                      nullptr) != 0 &&
            written == content.size();
}

HeldFile::~HeldFile() {
    if (handle_ != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

#else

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

#endif

} // namespace test
