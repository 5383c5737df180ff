// A held file on Windows: a handle open for writing.

#include "support/held_file.h"

#include <windows.h>

namespace test {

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

} // namespace test
