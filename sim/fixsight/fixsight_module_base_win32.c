/* The double's image on Windows: the module handle, which is the DLL's base address. */

#include "fixsight_module_base.h"

#include <windows.h>

uintptr_t FixsightModuleBase(const void* inside) {
    HMODULE module = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)inside, &module);
    return (uintptr_t)module;
}
