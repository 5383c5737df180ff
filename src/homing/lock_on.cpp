#include "homing/lock_on.h"

#include <cstddef>

#include "log/debug_log.h"
#include "platform/platform.h"

namespace veerbolt {

constinit void* LockOnModule = nullptr;
constinit void* const* LockOnTargetSlot = nullptr;

void DetectLockOn() {
    // The module is only looked up, never loaded or pinned: the companion may go away again, and
    // the next detection then finds it gone.
    LockOnModule = reinterpret_cast<void*>(platform::LoadedModuleBase(kLockOnModuleName));
    if (LockOnModule == nullptr) {
        // The old slot address stays, unread while the module is null.
        LogMessage("Fixsight is not detected");
        return;
    }
    LockOnTargetSlot =
        reinterpret_cast<void* const*>(static_cast<std::byte*>(LockOnModule) + kLockOnTargetOffset);
    LogMessage("Fixsight is detected, base address %p, lockon target %p", LockOnModule,
               LockOnTargetSlot);
}

} // namespace veerbolt
