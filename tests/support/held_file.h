#pragma once
// A file that another program holds open for writing, as a second game or an editor would: the
// log's deny-write open of it fails while this object lives.

#include <filesystem>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace test {

class HeldFile {
public:
    // Creates (or truncates) `path`, writes `content` and keeps the file open for writing.
    HeldFile(const std::filesystem::path& path, std::string_view content) {
#if defined(_WIN32)
        handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        held_ = handle_ != INVALID_HANDLE_VALUE &&
                WriteFile(handle_, content.data(), static_cast<DWORD>(content.size()), &written,
                          nullptr) != 0;
#else
        // The lock a deny-write open takes on POSIX: a write lock on the whole file.
        fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        held_ =
            fd_ >= 0 &&
            write(fd_, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            fcntl(fd_, F_OFD_SETLK, &lock) == 0;
#endif
    }

    ~HeldFile() {
#if defined(_WIN32)
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
#else
        if (fd_ >= 0) {
            close(fd_);
        }
#endif
    }

    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // True when the file is held as promised.
    bool Held() const {
        return held_;
    }

private:
#if defined(_WIN32)
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    int fd_ = -1;
#endif
    bool held_ = false;
};

} // namespace test
