/* host_startup.dll: the script extender's own DLL as far as the plug-in can tell. The script
 * extender loads and starts its plug-ins from its DLL's start-up routine, while the system holds
 * the loader lock; the host double's start-up runs here for the same reason. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "sim/windows_host/host_start_up_exports.h"

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    SimRunHostStartUpFn run;

    (void)module;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        run = (SimRunHostStartUpFn)(void (*)(void))GetProcAddress(GetModuleHandleW(NULL),
                                                                  SIM_RUN_HOST_START_UP);
        if (run != NULL) {
            run();
        }
    }
    return TRUE;
}
