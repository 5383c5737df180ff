/* The double's image on POSIX: the shared object that dladdr finds the address in. */

#define _GNU_SOURCE /* dladdr */

#include "fixsight_module_base.h"

#include <dlfcn.h>

uintptr_t FixsightModuleBase(const void* inside) {
    Dl_info info;
    if (dladdr(inside, &info) == 0) {
        return 0;
    }
    return (uintptr_t)info.dli_fbase;
}
