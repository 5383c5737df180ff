/* The slot through which host_startup.dll finds the host double's start-up work: part of the
 * executable that holds the game image, since a DLL's start-up routine takes no arguments of the
 * caller's, and the executable is the one module that every DLL can find. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "sim/windows_host/host_start_up_exports.h"

static SimHostStartUpWork Work;
static void* Context;

__declspec(dllexport) SimHostStartUpWork SetSimulatedHostStartUp(SimHostStartUpWork work,
                                                                  void* context) {
    SimHostStartUpWork previous = Work;
    Work = work;
    Context = context;
    return previous;
}

__declspec(dllexport) void RunSimulatedHostStartUp(void) {
    SimHostStartUpWork work = Work;
    Work = NULL;
    if (work != NULL) {
        work(Context);
    }
}
