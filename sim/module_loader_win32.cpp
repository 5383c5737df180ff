// Modules on Windows: DLLs through LoadLibraryA.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sim/module_loader.h"

namespace sim {

void* OpenModule(const std::string& path, std::string* error) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr && error != nullptr) {
        *error = "LoadLibraryA failed, error " + std::to_string(GetLastError());
    }
    return reinterpret_cast<void*>(module);
}

void* FindModuleSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void CloseModule(void* module) {
    FreeLibrary(static_cast<HMODULE>(module));
}

bool IsModuleLoaded(const std::string& path) {
    return GetModuleHandleA(path.c_str()) != nullptr;
}

std::string ModulePathFromBuildTree(std::string path) {
    if (!path.empty() && path.front() == '/') {
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        path.insert(0, "Z:");
    }
    return path;
}

} // namespace sim
