// Interruptions on Windows: a console control handler, which the system runs on a thread of its
// own, removes the temporaries and ends the process at once. Windows raises no signal for a
// file-size limit or a closed pipe: such a write fails, as on POSIX once those are ignored.

#include "sandbox/common/interruption.h"

#include <cstring>
#include <filesystem>

#include "sandbox/common/temporary_slots.h"
#include "sandbox/common/wide_text_win32.h"

namespace sandbox {
namespace {

TemporarySlots<wchar_t, 8, 32768> Temporaries;

void Remove(const wchar_t* path, bool folder) {
    if (folder) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    } else {
        DeleteFileW(path); // opened with FILE_SHARE_DELETE: gone once its handle closes
    }
}

void Say(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written,
              nullptr);
}

BOOL WINAPI OnConsoleControl(DWORD event) {
    const char* message = nullptr;
    UINT code = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        message = "veerbolt-sandbox: stopped by Ctrl+C; every file is whole or as it was\r\n";
        code = 128 + 2; // SIGINT's
        break;
    case CTRL_CLOSE_EVENT:
        message = "veerbolt-sandbox: stopped: the window was closed; every file is whole or as "
                  "it was\r\n";
        code = 128 + 1; // SIGHUP's
        break;
    default: // logging off, shutting down
        message = "veerbolt-sandbox: stopped by the system; every file is whole or as it was\r\n";
        code = 128 + 15; // SIGTERM's
        break;
    }
    Temporaries.RemoveAll(Remove);
    Say(message);
    // At once: the other threads may be anywhere, and nothing is left to tidy.
    TerminateProcess(GetCurrentProcess(), code);
    return TRUE;
}

} // namespace

void InstallInterruptionHandlers() {
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

bool Temporary::Make(bool folder, const std::function<std::optional<std::string>()>& make) {
    Forget();
    // The handler runs on a thread of its own, so it can wait while this slot is filled.
    slot_ = Temporaries.Claim();
    if (slot_ == decltype(Temporaries)::kNone) {
        return false;
    }
    if (const std::optional<std::string> path = make()) {
        Temporaries.Hold(slot_, LongPath(*path).c_str(), folder);
        return true;
    }
    Forget();
    return false;
}

void ReleaseTemporarySlot(int slot) {
    Temporaries.Release(slot);
}

} // namespace sandbox
