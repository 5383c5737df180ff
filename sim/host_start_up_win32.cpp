// The host's start-up under Windows: host_startup.dll, beside the executable that holds the game
// image, runs the work from its DllMain, under the loader lock. It finds the work through the
// executable's SetSimulatedHostStartUp and RunSimulatedHostStartUp (windows_host/
// host_start_up_slot.c): a DLL's start-up routine takes no arguments of the caller's.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <stdexcept>
#include <string>

#include "sim/host_start_up.h"
#include "sim/windows_host/host_start_up_exports.h"

namespace sim {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// The start-up DLL's path: beside the executable, as the script extender's DLL lies beside the
// game's.
std::wstring StartUpModulePath() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        Fail("cannot find the folder of the program, where " SIM_HOST_START_UP_MODULE " lies");
    }
    path.resize(length);
    path.erase(path.find_last_of(L"\\/") + 1);
    return path + SIM_HOST_START_UP_MODULE_W;
}

} // namespace

void RunAsHostStartUp(void (*work)(void* context), void* context) {
    HMODULE program = GetModuleHandleW(nullptr);
    auto set = reinterpret_cast<SimSetHostStartUpFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(program, SIM_SET_HOST_START_UP)));
    if (set == nullptr) {
        Fail("the program exports no " SIM_SET_HOST_START_UP ": it does not hold the game");
    }
    set(work, context);
    // Its DllMain runs the work. Unloaded again at once, so that the next start-up runs anew.
    HMODULE startUp = LoadLibraryW(StartUpModulePath().c_str());
    const DWORD error = GetLastError();
    const bool ran = set(nullptr, nullptr) == nullptr;
    if (startUp == nullptr) {
        Fail("cannot load " SIM_HOST_START_UP_MODULE ", which starts the plug-in as the script "
             "extender does, from beside the program: error " +
             std::to_string(error));
    }
    FreeLibrary(startUp);
    if (!ran) {
        Fail(SIM_HOST_START_UP_MODULE " was loaded already, so its start-up did not run");
    }
}

} // namespace sim
