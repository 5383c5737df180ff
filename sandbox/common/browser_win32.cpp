// Opening a page on Windows: ShellExecuteW with the "open" verb, which hands the page to the
// browser the user chose for .html files.

#include "sandbox/common/browser.h"

#include "sandbox/common/wide_text_win32.h"

#include <shellapi.h>

namespace sandbox {

std::optional<std::string> OpenInBrowser(const std::string& path) {
    const std::wstring page = Wide(path);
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
