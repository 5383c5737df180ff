// Modules on POSIX: shared objects through dlopen, each load private to its user.

#include <dlfcn.h>

#include "sim/module_loader.h"

namespace sim {

void* OpenModule(const std::string& path, std::string* error) {
    // RTLD_LOCAL keeps this module's symbols out of the lookups of modules loaded later, so each
    // user's load stays private.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr && error != nullptr) {
        const char* reason = dlerror();
        *error = reason != nullptr ? reason : "dlopen failed";
    }
    return module;
}

void* FindModuleSymbol(void* module, const char* name) {
    return dlsym(module, name);
}

void CloseModule(void* module) {
    dlclose(module);
}

bool IsModuleLoaded(const std::string& path) {
    // RTLD_NOLOAD succeeds only for a module already loaded, yet it still adds a reference, which
    // the dlclose drops again.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module == nullptr) {
        return false;
    }
    dlclose(module);
    return true;
}

std::string ModulePathFromBuildTree(std::string path) {
    return path;
}

} // namespace sim
