/* veerbolt-sandbox.exe: the sandbox under Windows. Its own image holds the game image
 * (sim/windows_host/game_image.c), so it stays a few pages of plain C; the sandbox itself is
 * veerbolt-sandbox.dll, loaded from this executable's own folder whatever the current folder, and
 * started through its RunSandbox, which reads the command line itself and is told whether Explorer
 * started the program. The exit code is the sandbox's. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <tlhelp32.h>

#include "sim/windows_host/game_image.h"

typedef int (*RunSandboxFn)(int startedFromExplorer);

static const wchar_t SandboxDll[] = L"veerbolt-sandbox.dll";

static void Say(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, (DWORD)lstrlenA(text), &written, NULL);
}

/* Whether Explorer started the program (a double-click, or a file dropped onto it): a console
 * window that holds this process alone was made for it (a command prompt's window holds the prompt
 * too), by a Windows program. Wine gives a program started from a Unix terminal a console of its
 * own as well, but no Windows parent. Decided here, once, for this executable and the sandbox. */
static int StartedFromExplorer(void) {
    DWORD processes[2];
    HANDLE snapshot;
    PROCESSENTRY32W entry;
    BOOL more;
    DWORD parent = 0;

    if (GetConsoleProcessList(processes, 2) != 1) {
        return 0;
    }
    snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return 0;
    }
    entry.dwSize = sizeof entry;
    for (more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId()) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    CloseHandle(snapshot);
    return parent != 0;
}

/* Started from Explorer, the window would close before the message could be read. */
static int Fail(const char* text, int startedFromExplorer) {
    char key = 0;
    DWORD got = 0;

    Say(text);
    if (startedFromExplorer) {
        Say("\r\nPress Enter to close this window.\r\n");
        ReadFile(GetStdHandle(STD_INPUT_HANDLE), &key, 1, &got, NULL);
    }
    return 1;
}

int main(void) {
    const DWORD capacity = 32768;
    const int fromExplorer = StartedFromExplorer();
    wchar_t* path;
    DWORD length;
    HMODULE sandbox;
    RunSandboxFn run;

    if (CheckGameImage("veerbolt-sandbox") != 0) {
        return 1;
    }
    /* On the heap: a large array in .bss could push the game image past the game's offsets. */
    path = (wchar_t*)HeapAlloc(GetProcessHeap(), 0, capacity * sizeof *path);
    length = path != NULL ? GetModuleFileNameW(NULL, path, capacity) : 0;
    if (length == 0 || length + sizeof SandboxDll / sizeof *SandboxDll >= capacity) {
        return Fail("veerbolt-sandbox: cannot find the folder that holds this program\r\n",
                    fromExplorer);
    }
    while (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/') {
        --length;
    }
    lstrcpyW(path + length, SandboxDll);
    sandbox = LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (sandbox == NULL) {
        return Fail("veerbolt-sandbox: veerbolt-sandbox.dll, which holds the sandbox, is missing "
                    "beside veerbolt-sandbox.exe or can't be loaded: unpack the whole archive "
                    "into one folder\r\n",
                    fromExplorer);
    }
    run = (RunSandboxFn)(void (*)(void))GetProcAddress(sandbox, "RunSandbox");
    if (run == NULL) {
        return Fail("veerbolt-sandbox: veerbolt-sandbox.dll beside this program is not the "
                    "sandbox's: unpack the whole archive into one folder\r\n",
                    fromExplorer);
    }
    return run(fromExplorer);
}
