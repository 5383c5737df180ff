#include "sim/companion.h"

#include <cstdio>
#include <cstdlib>

#include "sim/module_loader.h"

namespace sim {
namespace {

using TargetSlotFn = void** (*)();

void** TargetSlot(void* module) {
    auto fn = reinterpret_cast<TargetSlotFn>(FindModuleSymbol(module, "FixsightTargetSlot"));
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
