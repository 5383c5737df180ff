/*
 * Converts between the UTF-8 the sandbox keeps and the UTF-16 that Windows calls take, and builds
 * on that conversion to make long paths and one-line error messages.
 */
#include "sandbox/common/wide_text_win32.h"

namespace sandbox {

std::wstring Wide(std::string_view utf8) {
    // Empty text returns at once, without a zero-length call to the system.
    if (utf8.empty()) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // The first call, with no buffer, gives the number of UTF-16 units needed; the second fills a
    // string of exactly that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring LongPath(std::string_view utf8) {
    const std::wstring path = Wide(utf8);
    if (path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0) {
        return path; // already in the system's own form, or a device
    }
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return path;
    }
    std::wstring full(length, L'\0');
    // Asked with no buffer, the call counts the terminating null; when filling, it returns the
    // length without it, so the resize drops the null: "C:\a" needs 5 and gets 4.
    full.resize(GetFullPathNameW(path.c_str(), length, full.data(), nullptr));
    if (full.rfind(L"\\\\.\\", 0) == 0) {
        return full; // a device such as NUL or CON
    }
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2); // \\server\share\...
    }
    return L"\\\\?\\" + full;
}

std::string SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length != 0 ? Utf8({text, length}) : "";
    LocalFree(text);
    // System messages end in a period and a line break, as in "Access is denied.\r\n", which
    // becomes "Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

} // namespace sandbox
