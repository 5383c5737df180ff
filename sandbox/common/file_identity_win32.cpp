// File identity on Windows: the volume's serial number and the file's index. Names of files
// that do not exist yet compare as the file system compares them, without regard to case.

#include "sandbox/common/file_identity.h"

#include "sandbox/common/wide_text_win32.h"

namespace sandbox {
namespace {

// The identity of the file or folder that `path` leads to (links followed), if it exists and is
// on a disk.
std::optional<FileIdentity> IdentityOfHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
        return std::nullopt;
    }
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow,
                        {},
                        {}};
}

HANDLE OpenForIdentity(const std::wstring& path) {
    // No access asked: only the file's information is read. Folders need backup semantics.
    return CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<FileIdentity> IdentityOfPath(const std::wstring& path) {
    const HANDLE handle = OpenForIdentity(path);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<FileIdentity> identity = IdentityOfHandle(handle);
    CloseHandle(handle);
    return identity;
}

std::string UpperCase(const std::wstring& name) {
    std::wstring upper = name;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return Utf8(upper);
}

} // namespace

FileIdentity IdentityOf(const std::string& path) {
    const std::wstring full = LongPath(path);
    if (std::optional<FileIdentity> identity = IdentityOfPath(full)) {
        return *identity;
    }
    // The full path's last part is the name, the rest its folder.
    const std::size_t slash = full.find_last_of(L'\\');
    if (slash != std::wstring::npos) {
        std::wstring above = full.substr(0, slash);
        if (!above.empty() && above.back() == L':') {
            above += L'\\'; // a drive's root is named with its backslash
        }
        if (std::optional<FileIdentity> folder = IdentityOfPath(above)) {
            folder->name = UpperCase(full.substr(slash + 1));
            return *folder;
        }
    }
    // A device (NUL, CON) or a path whose folder is missing: known by its full name.
    return {0, 0, {}, UpperCase(full)};
}

std::optional<FileIdentity> IdentityOfStandardStream(StandardStream stream) {
    const DWORD which = stream == StandardStream::Input    ? STD_INPUT_HANDLE
                        : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                                           : STD_ERROR_HANDLE;
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    return IdentityOfHandle(handle);
}

bool IsDanglingLink(const std::string& path) {
    const std::wstring full = LongPath(path);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    const HANDLE handle = OpenForIdentity(full);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_CANT_RESOLVE_FILENAME;
}

} // namespace sandbox
