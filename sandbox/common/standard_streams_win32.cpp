// Standard output and error on Windows: UTF-16 characters to a console, else UTF-8 bytes, text
// with CR LF line ends.

#include "sandbox/common/standard_streams.h"

#include "sandbox/common/wide_text_win32.h"

namespace sandbox {
namespace {

HANDLE HandleOf(StandardStream stream) {
    return GetStdHandle(stream == StandardStream::Input    ? STD_INPUT_HANDLE
                        : stream == StandardStream::Output ? STD_OUTPUT_HANDLE
                                                           : STD_ERROR_HANDLE);
}

// GetConsoleMode succeeds only for a console handle, which tells a console apart from a pipe or a
// file.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// Puts CR before every LF: "a\nb" becomes "a\r\nb". The reserve allows for one line end per 32
// bytes.
std::string WithLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (const char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

StreamFailure Failure(DWORD error) {
    // ERROR_NO_DATA and ERROR_BROKEN_PIPE both count as the reader having gone.
    return {error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE, SystemMessage(error)};
}

std::optional<StreamFailure> WriteBytes(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD done = 0;
        // WriteFile takes a DWORD count, so the bytes go in pieces of at most 2^30. A partial
        // write goes on with the rest.
        const auto piece = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : 1u << 30);
        if (!WriteFile(handle, bytes.data(), piece, &done, nullptr)) {
            return Failure(GetLastError());
        }
        bytes.remove_prefix(done);
    }
    return std::nullopt;
}

std::optional<StreamFailure> WriteCharacters(HANDLE handle, std::string_view utf8) {
    // Converted once, after the line ends are added. WriteConsoleW gets at most 8192 UTF-16 units
    // per call and may take fewer.
    const std::wstring wide = Wide(WithLineEnds(utf8));
    std::wstring_view text = wide;
    while (!text.empty()) {
        DWORD done = 0;
        const auto piece = static_cast<DWORD>(text.size() < 8192 ? text.size() : 8192);
        if (!WriteConsoleW(handle, text.data(), piece, &done, nullptr)) {
            return Failure(GetLastError());
        }
        text.remove_prefix(done);
    }
    return std::nullopt;
}

} // namespace

bool IsTerminal(StandardStream stream) {
    return IsConsole(HandleOf(stream));
}

std::optional<StreamFailure> WriteText(StandardStream stream, std::string_view utf8) {
    const HANDLE handle = HandleOf(stream);
    if (IsConsole(handle)) {
        return WriteCharacters(handle, utf8);
    }
    return WriteBytes(handle, WithLineEnds(utf8));
}

std::optional<StreamFailure> WriteData(StandardStream stream, std::string_view bytes) {
    const HANDLE handle = HandleOf(stream);
    // A console takes characters, so data written to one is converted and gets CR LF like text.
    // Only a pipe or a file gets it byte for byte.
    if (IsConsole(handle)) {
        return WriteCharacters(handle, bytes);
    }
    return WriteBytes(handle, bytes);
}

} // namespace sandbox
