#include "sim/companion.h"

#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sim {
namespace {

using TargetSlotFn = void** (*)();

void* OpenModule(const std::string& path) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void CloseModule(void* module) {
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(module));
#else
    dlclose(module);
#endif
}

void* Symbol(void* module, const char* name) {
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
#else
    return dlsym(module, name);
#endif
}

void** TargetSlot(void* module) {
    auto fn = reinterpret_cast<TargetSlotFn>(Symbol(module, "FixsightTargetSlot"));
    return fn != nullptr ? fn() : nullptr;
}

} // namespace

std::string CompanionModulePath() {
    return VEERBOLT_COMPANION_PATH;
}

Companion::Companion(bool load) {
    if (load) {
        Load();
    }
}

Companion::~Companion() {
    Unload();
}

void Companion::Load() {
    if (module_ != nullptr) {
        return;
    }
    module_ = OpenModule(CompanionModulePath());
    if (module_ == nullptr || TargetSlot(module_) == nullptr) {
        std::fprintf(stderr, "simulated game: can't load the companion %s\n",
                     CompanionModulePath().c_str());
        std::abort();
    }
}

void Companion::Unload() {
    if (module_ != nullptr) {
        CloseModule(module_);
        module_ = nullptr;
    }
}

std::uintptr_t Companion::Base() const {
    if (module_ == nullptr) {
        return 0;
    }
    return reinterpret_cast<std::uintptr_t>(TargetSlot(module_)) - kTargetOffset;
}

void Companion::SetTarget(void* target) {
    if (module_ != nullptr) {
        *TargetSlot(module_) = target;
    }
}

void* Companion::Target() const {
    return module_ != nullptr ? *TargetSlot(module_) : nullptr;
}

} // namespace sim
