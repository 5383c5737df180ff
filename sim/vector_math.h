#pragma once
// The little vector arithmetic the world and the physics share.

#include <cmath>

#include "sim/game.h"

namespace sim {

inline Vec3 Add(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 Scale(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
// How far apart two places of the world are: the offset in the game's single precision, as its
// positions are kept, and its length in double.
inline double Distance(Vec3 from, Vec3 to) {
    const auto dx = static_cast<double>(to.x - from.x);
    const auto dy = static_cast<double>(to.y - from.y);
    const auto dz = static_cast<double>(to.z - from.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace sim
