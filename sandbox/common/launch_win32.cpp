// Where the program lives on Windows, and the wait for Enter in a console window of its own.

#include "sandbox/common/launch.h"

#include "sandbox/common/wide_text_win32.h"

#include <filesystem>

#include "sandbox/common/standard_streams.h"
#include "sandbox/common/utf8_path.h"

namespace sandbox {

std::string ProgramFolder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    path.resize(length);
    return Utf8Of(std::filesystem::path(path).parent_path());
}

void WaitForEnter() {
    WriteText(StandardStream::Output, "\nPress Enter to close this window.\n");
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        // Keys pressed while the scenario played do not count.
        FlushConsoleInputBuffer(input);
        wchar_t c = 0;
        DWORD got = 0;
        while (ReadConsoleW(input, &c, 1, &got, nullptr) && got == 1 && c != L'\n' && c != L'\r') {
        }
        return;
    }
    char c = 0;
    DWORD got = 0;
    while (ReadFile(input, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
    }
}

} // namespace sandbox
