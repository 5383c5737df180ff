#pragma once
// The little vector arithmetic the world and the physics share.

#include "sim/game.h"

namespace sim {

inline Vec3 Add(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 Scale(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

} // namespace sim
