#pragma once
// Loading a module by path, finding its exports by name and unloading it: dlopen and dlsym on
// POSIX, LoadLibraryW (the path taken as UTF-8) and GetProcAddress on Windows. The host double,
// the companion double and the sandbox load their modules through this alone.

#include <string>

namespace sim {

// Loads the module at `path`; null when it can't, with the system's reason in `error` if given.
void* OpenModule(const std::string& path, std::string* error = nullptr);
// An export of `module` by name, or null.
void* FindModuleSymbol(void* module, const char* name);
// Drops this load of `module`; it goes away when no other load holds it.
void CloseModule(void* module);
// Whether the module at `path` is loaded in this process; never loads it.
bool IsModuleLoaded(const std::string& path);
// The path of a module that the build made, as this platform's loader takes it: under Wine the
// build tree's Unix paths are reached through drive Z:.
std::string ModulePathFromBuildTree(std::string path);

} // namespace sim
