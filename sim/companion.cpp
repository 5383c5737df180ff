/*
 * Loads the companion double as a module and reaches its target pointer through the exported
 * FixsightTargetSlot function. Load accepts a module only if it opens and that function gives a
 * slot; Base, SetTarget and Target look the slot up again on each call and give zero, null or
 * nothing while unloaded.
 */
#include "sim/companion.h"

#include <stdexcept>
#include <utility>

#include "sim/module_loader.h"

namespace sim {
namespace {

using TargetSlotFn = void** (*)();

// Null when the module exports no such symbol.
void** TargetSlot(void* module) {
    auto fn = reinterpret_cast<TargetSlotFn>(FindModuleSymbol(module, "FixsightTargetSlot"));
    return fn != nullptr ? fn() : nullptr;
}

} // namespace

std::string CompanionModulePath() {
    return VEERBOLT_COMPANION_PATH;
}

Companion::Companion(bool load, std::string modulePath) : modulePath_(std::move(modulePath)) {
    if (load) {
        Load();
    }
}

Companion::~Companion() {
    Unload();
}

// A second Load keeps the first module, and a module without a target slot is closed before the
// throw so it stays not loaded.
void Companion::Load() {
    if (module_ != nullptr) {
        return;
    }
    std::string error;
    void* module = OpenModule(modulePath_, &error);
    if (module == nullptr) {
        throw std::runtime_error("cannot load the companion lock-on plug-in " + modulePath_ + ": " +
                                 error);
    }
    if (TargetSlot(module) == nullptr) {
        CloseModule(module);
        throw std::runtime_error(modulePath_ + " is not the companion lock-on plug-in: it names no "
                                               "lock-on target");
    }
    module_ = module;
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
    // Subtracting kTargetOffset from the slot's address gives back the base the double added it
    // to.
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
