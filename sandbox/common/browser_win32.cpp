// Opening a page on Windows: ShellExecuteW with the "open" verb, which hands the page to the
// browser the user chose for .html files.

#include "sandbox/common/browser.h"

#include "sandbox/common/wide_text_win32.h"

#include <shellapi.h>

#include <filesystem>

#include "sandbox/common/utf8_path.h"

namespace sandbox {

std::optional<std::string> OpenInBrowser(const std::string& path) {
    // Absolute: the browser may start in another folder.
    std::error_code ignored;
    const std::wstring page = std::filesystem::absolute(PathOf(path), ignored).wstring();
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32) {
        return std::nullopt;
    }
    if (result == SE_ERR_NOASSOC) {
        return "no program is set to open .html files";
    }
    return SystemMessage(GetLastError());
}

} // namespace sandbox
