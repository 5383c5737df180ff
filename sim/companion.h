#pragma once
// The companion lock-on plug-in's double: a module named fixsight.dll whose image holds the
// lock-on target pointer at its base + kTargetOffset.

#include <cstdint>
#include <string>

#include "sim/fixsight/fixsight_layout.h"

namespace sim {

// Path of the companion double that this build made.
std::string CompanionModulePath();

class Companion {
public:
    static constexpr std::uintptr_t kTargetOffset = FIXSIGHT_TARGET_OFFSET;

    // Loads the module at `modulePath` (fixsight.dll from this build) unless `load` is false.
    explicit Companion(bool load = true, std::string modulePath = CompanionModulePath());
    ~Companion(); // unloads
    Companion(const Companion&) = delete;
    Companion& operator=(const Companion&) = delete;

    // Throws std::runtime_error, naming the module, when it can't be loaded or is no companion.
    void Load();
    void Unload();
    bool Loaded() const { return module_ != nullptr; }
    std::uintptr_t Base() const; // 0 when not loaded
    void SetTarget(void* target);
    void* Target() const;

private:
    std::string modulePath_;
    void* module_ = nullptr;
};

} // namespace sim
