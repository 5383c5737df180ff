#include "homing/target_selection.h"

namespace veerbolt {

void* SelectTarget() { return nullptr; }

void* FindNearestTarget() { return nullptr; }

} // namespace veerbolt
