#pragma once
// Turns a unit direction into the projectile's angles and its scene node's rotation matrix.

#include "game/layouts.h"

namespace veerbolt {

struct Angles {
    float elevation;
    float heading;
};

// elevation = asinf(z); heading from +y toward +x in [0, 2pi).
Angles DirectionToAngles(float x, float y, float z);

// Writes all nine entries, computed in double and rounded once each. Called with (-x, y, z).
void DirectionToRotationMatrix(game::RotationMatrix& matrix, double a, double b, double c);

} // namespace veerbolt
