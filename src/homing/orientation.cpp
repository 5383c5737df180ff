#include "homing/orientation.h"

namespace veerbolt {

Angles DirectionToAngles(float, float, float) { return {}; }

void DirectionToRotationMatrix(game::RotationMatrix&, double, double, double) {}

} // namespace veerbolt
