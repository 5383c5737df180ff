#pragma once
// The companion lock-on plug-in's double: a module named fixsight.dll whose image holds the
// lock-on target pointer at its base + kTargetOffset.

#include <cstdint>
#include <string>

#include "sim/fixsight/fixsight_layout.h"

namespace sim {

class Companion {
public:
    static constexpr std::uintptr_t kTargetOffset = FIXSIGHT_TARGET_OFFSET;

    // Loads the module (fixsight.dll from this build) unless `load` is false.
    explicit Companion(bool load = true);
    ~Companion(); // unloads
    Companion(const Companion&) = delete;
    Companion& operator=(const Companion&) = delete;

    void Load();
    void Unload();
    bool Loaded() const { return module_ != nullptr; }
    std::uintptr_t Base() const; // 0 when not loaded
    void SetTarget(void* target);
    void* Target() const;

private:
    void* module_ = nullptr;
};

std::string CompanionModulePath();

} // namespace sim
