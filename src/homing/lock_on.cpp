#include "homing/lock_on.h"

namespace veerbolt {

constinit void* LockOnModule = nullptr;
constinit void* const* LockOnTargetSlot = nullptr;

void DetectLockOn() {}

} // namespace veerbolt
