// Where the program lives on Windows, and whether Explorer started it: a console window that holds
// this process alone was made for it (a command prompt's window holds the prompt too), by a
// Windows program. Wine gives a program started from a Unix terminal a console of its own as
// well, but no Windows parent.

#include "sandbox/common/launch.h"

#include "sandbox/common/wide_text_win32.h"

#include <tlhelp32.h>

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

namespace {

bool HasWindowsParent() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return false;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent != 0;
}

} // namespace

bool StartedOnItsOwn() {
    DWORD processes[2] = {};
    return GetConsoleProcessList(processes, 2) == 1 && HasWindowsParent();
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
