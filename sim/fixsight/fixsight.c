/* The companion lock-on plug-in's double. Its image holds the current target pointer at its base
 * address + 0x367F8, inside a zero-initialised array that spans that offset. */

#if !defined(_WIN32)
#define _GNU_SOURCE /* dladdr */
#endif

#include <stdint.h>
#include <stdlib.h>

#if defined(_WIN32)
#include <windows.h>
#define FIXSIGHT_EXPORT __declspec(dllexport)
#else
#include <dlfcn.h>
#define FIXSIGHT_EXPORT __attribute__((visibility("default")))
#endif

#define TARGET_OFFSET 0x367F8u

static unsigned char image_area[0x40000];

static uintptr_t ModuleBase(void) {
#if defined(_WIN32)
    HMODULE module = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)(void*)image_area, &module);
    return (uintptr_t)module;
#else
    Dl_info info;
    if (dladdr((void*)image_area, &info) == 0) {
        return 0;
    }
    return (uintptr_t)info.dli_fbase;
#endif
}

/* Where the target pointer lives; aborts when the build did not place the array over it. */
FIXSIGHT_EXPORT void** FixsightTargetSlot(void) {
    uintptr_t slot = ModuleBase() + TARGET_OFFSET;
    uintptr_t begin = (uintptr_t)image_area;
    if (slot < begin || slot + sizeof(void*) > begin + sizeof image_area) {
        abort();
    }
    return (void**)slot;
}
