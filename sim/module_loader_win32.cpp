// Modules on Windows: DLLs through LoadLibraryW, the path taken as UTF-8 (a folder named "Zoë").

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "sim/module_loader.h"

namespace sim {
namespace {

std::wstring Wide(const std::string& utf8) {
    const int size = static_cast<int>(utf8.size());
    // The first call measures the UTF-16 length and the second fills it; the input length is
    // passed explicitly, so no terminator is converted or counted.
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

} // namespace

void* OpenModule(const std::string& path, std::string* error) {
    HMODULE module = LoadLibraryW(Wide(path).c_str());
    if (module == nullptr && error != nullptr) {
        *error = "LoadLibraryW failed, error " + std::to_string(GetLastError());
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
    // Asks for an existing handle without loading the module or adding a reference, so nothing
    // needs freeing.
    return GetModuleHandleW(Wide(path).c_str()) != nullptr;
}

std::string ModulePathFromBuildTree(std::string path) {
    // Only absolute Unix paths change: /build/p.dll becomes Z:\build\p.dll, while relative paths
    // and Windows paths pass through unchanged.
    if (!path.empty() && path.front() == '/') {
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        path.insert(0, "Z:");
    }
    return path;
}

} // namespace sim
