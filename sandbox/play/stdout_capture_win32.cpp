// Capturing standard output on Windows: a temporary file that the system deletes when it is
// closed (or the process ends), put in place of the C run-time's descriptor 1, which the plug-in's
// printf shares (both use msvcrt.dll). Binary mode while capturing: text mode would turn the
// plug-in's line feeds into CR LF, and its lines would differ from the POSIX build's.

#include "sandbox/play/stdout_capture.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <stdexcept>

#include "sandbox/common/wide_text_win32.h"

namespace sandbox {

struct StdoutCapture::Sink {
    HANDLE file = INVALID_HANDLE_VALUE; // read from at `taken`
    int savedStdout = -1;               // with its mode, which comes back with it
    long long taken = 0;
};

namespace {

[[noreturn]] void CannotCatch(const std::string& why) {
    throw std::runtime_error("cannot catch the plug-in's log lines: " + why);
}

} // namespace

StdoutCapture::StdoutCapture() : sink_(std::make_unique<Sink>()) {
    std::fflush(stdout);
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vbs", 0, name) == 0) {
        CannotCatch(SystemMessage(GetLastError()));
    }
    sink_->file = CreateFileW(
        name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (sink_->file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        DeleteFileW(name);
        CannotCatch(SystemMessage(error));
    }
    HANDLE writer = INVALID_HANDLE_VALUE;
    DuplicateHandle(GetCurrentProcess(), sink_->file, GetCurrentProcess(), &writer, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    const int fd = writer == INVALID_HANDLE_VALUE
                       ? -1
                       : _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_BINARY);
    sink_->savedStdout = _dup(1);
    if (fd < 0 || sink_->savedStdout < 0 || _dup2(fd, 1) != 0) {
        if (fd >= 0) {
            _close(fd);
        }
        if (sink_->savedStdout >= 0) {
            _close(sink_->savedStdout);
        }
        CloseHandle(sink_->file);
        CannotCatch("standard output can't be redirected");
    }
    _close(fd);
    _setmode(1, _O_BINARY);
}

StdoutCapture::~StdoutCapture() {
    std::fflush(stdout);
    _dup2(sink_->savedStdout, 1);
    _close(sink_->savedStdout);
    CloseHandle(sink_->file);
}

std::string StdoutCapture::Take() {
    std::fflush(stdout);
    std::string text;
    char buffer[4096];
    for (;;) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(sink_->taken);
        at.OffsetHigh = static_cast<DWORD>(sink_->taken >> 32);
        DWORD got = 0;
        if (!ReadFile(sink_->file, buffer, sizeof buffer, &got, &at) || got == 0) {
            break;
        }
        text.append(buffer, got);
        sink_->taken += got;
    }
    return text;
}

} // namespace sandbox
