// Outputs on Windows: a hidden file created beside the target, flushed, then ReplaceFileW over an
// old file (which hands the new one the old one's attributes and access) or MoveFileExW.

#include "sandbox/common/output_file.h"

#include <algorithm>

#include "sandbox/common/unique_name_win32.h"
#include "sandbox/common/wide_text_win32.h"

namespace sandbox {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::intptr_t FromHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

} // namespace

OutputFile::OutputFile(const std::string& path) {
    const std::wstring full = LongPath(path);
    const HANDLE existing = CreateFileW(full.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            Fail(SystemMessage(error));
            return;
        }
        const DWORD attributes = GetFileAttributesW(full.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // Renaming over the link would put a file in its place: a link stays a link.
            failure_ = "it is a symbolic link to a file that does not exist";
            return;
        }
        target_ = Utf8(full);
        mode_ = FILE_ATTRIBUTE_NORMAL;
    } else {
        BY_HANDLE_FILE_INFORMATION info{};
        const DWORD type = GetFileType(existing);
        if (type == FILE_TYPE_DISK && GetFileInformationByHandle(existing, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CloseHandle(existing);
            failure_ = "it is a directory";
            return;
        }
        if (type != FILE_TYPE_DISK) {
            // A device or a pipe: nothing there to replace.
            CloseHandle(existing);
            handle_ = FromHandle(CreateFileW(full.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
            if (handle_ < 0) {
                Fail(SystemMessage(GetLastError()));
            }
            return;
        }
        // The file that a link leads to is the one replaced.
        std::wstring resolved(32768, L'\0');
        const DWORD length = GetFinalPathNameByHandleW(
            existing, resolved.data(), static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
        const DWORD error = GetLastError();
        CloseHandle(existing);
        if (length == 0 || length >= resolved.size()) {
            Fail(SystemMessage(error));
            return;
        }
        resolved.resize(length);
        target_ = Utf8(resolved);
        replacing_ = true;
        // Its attributes but read-only, which would make the temporary hard to remove: a read-only
        // file is not replaced anyway.
        mode_ = info.dwFileAttributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY);
        mode_ = mode_ != 0 ? mode_ : FILE_ATTRIBUTE_NORMAL;
    }
    const std::wstring target = Wide(target_);
    const std::size_t slash = target.find_last_of(L'\\');
    const std::wstring folder = target.substr(0, slash + 1);
    const std::wstring stem = Wide(TemporaryStem(Utf8(target.substr(slash + 1))));
    DWORD error = 0;
    std::wstring name;
    HANDLE made = INVALID_HANDLE_VALUE;
    const bool held = held_.Make(false, [&]() -> std::optional<std::string> {
        const std::optional<std::wstring> named = MakeUniquelyNamed(
            folder + stem,
            [&made](const std::wstring& candidate) {
                // Shared for deletion, so that an interruption can remove it while it is open.
                made = CreateFileW(candidate.c_str(), GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_HIDDEN, nullptr);
                return made != INVALID_HANDLE_VALUE;
            },
            error);
        if (!named) {
            return std::nullopt;
        }
        name = *named;
        return Utf8(name);
    });
    if (!held) {
        if (made != INVALID_HANDLE_VALUE) {
            CloseHandle(made);
            DeleteFileW(name.c_str());
        }
        failure_ = error != 0 ? SystemMessage(error) : "the program is being stopped";
        return;
    }
    handle_ = FromHandle(made);
    temporary_ = Utf8(name);
}

void OutputFile::Write(std::string_view text) {
    while (!failure_ && !text.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD done = 0;
        if (!WriteFile(AsHandle(handle_), text.data(), piece, &done, nullptr)) {
            Fail(SystemMessage(GetLastError()));
            continue;
        }
        text.remove_prefix(done);
    }
}

void OutputFile::Seal() {
    // Hidden while it was being written; the output takes the old file's attributes.
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = mode_;
    if (!FlushFileBuffers(AsHandle(handle_)) ||
        !SetFileInformationByHandle(AsHandle(handle_), FileBasicInfo, &basic, sizeof basic)) {
        Fail(SystemMessage(GetLastError()));
    }
}

void OutputFile::Close() {
    if (handle_ >= 0) {
        if (!CloseHandle(AsHandle(handle_))) {
            Fail(SystemMessage(GetLastError()));
        }
        handle_ = -1;
    }
}

bool OutputFile::RenameOver() {
    const std::wstring target = Wide(target_);
    const std::wstring temporary = Wide(temporary_);
    // ReplaceFileW hands the new file the old one's attributes and access.
    const bool renamed = replacing_
                             ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
                             : MoveFileExW(temporary.c_str(), target.c_str(),
                                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!renamed) {
        Fail(SystemMessage(GetLastError()));
    }
    return renamed;
}

void OutputFile::RemoveTemporary() {
    DeleteFileW(Wide(temporary_).c_str());
}

} // namespace sandbox
