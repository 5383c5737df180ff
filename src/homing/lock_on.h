#pragma once
// The link to the companion lock-on plug-in (fixsight.dll) and its current target.

#include <cstdint>

#include "platform/compiler.h"

namespace veerbolt {

inline constexpr const char* kLockOnModuleName = "fixsight.dll";
inline constexpr std::uintptr_t kLockOnTargetOffset = 0x367F8;

// The companion's module base, or null when it was not loaded at the last detection.
extern VEERBOLT_MODULE_LOCAL void* LockOnModule;
// Where the companion keeps its target pointer; read only while LockOnModule is non-null.
extern VEERBOLT_MODULE_LOCAL void* const* LockOnTargetSlot;

// Looks the companion up among the loaded modules and logs the one detection line.
void DetectLockOn();

} // namespace veerbolt
