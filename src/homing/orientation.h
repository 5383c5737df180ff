#pragma once
// Turns a unit direction into the projectile's angles and its scene node's rotation matrix. Defined
// here so that the projectile hook inlines them (docs/performance.md).

#include <cmath>

#include "game/layouts.h"

namespace veerbolt {

struct Angles {
    float elevation;
    float heading;
};

namespace orientation_detail {
// The double constant: adding the single-precision pi would give other last bits.
inline constexpr double kPi = 3.141592653589793;

// Widened, added in double, rounded back to single: each addition rounds once.
inline float AddPi(float angle) {
    return static_cast<float>(static_cast<double>(angle) + kPi);
}
} // namespace orientation_detail

// elevation = asinf(z); heading from +y toward +x in [0, 2pi).
inline Angles DirectionToAngles(float x, float y, float z) {
    float heading = std::atan2(x, y);
    const float elevation = std::asin(z);
    // Ordered comparisons: -0 and NaN add nothing. For x < 0 both fire, giving atan2 + 2pi.
    if (heading < 0.0f) {
        heading = orientation_detail::AddPi(heading);
    }
    if (x < 0.0f) {
        heading = orientation_detail::AddPi(heading);
    }
    return {elevation, heading};
}

// All nine entries, computed in double and rounded once each. Called with (-x, y, z).
inline game::RotationMatrix DirectionToRotationMatrix(double a, double b, double c) {
    // Not renormalised: d comes from c alone, so a single-precision input shows in the last bits.
    const double d = std::sqrt(1.0 - c * c);
    return {{
        static_cast<float>(b / d),
        static_cast<float>(-a),
        static_cast<float>((a / d) * c),
        static_cast<float>(a / d),
        static_cast<float>(b),
        static_cast<float>(-((b / d) * c)),
        0.0f,
        static_cast<float>(c),
        static_cast<float>(d),
    }};
}

} // namespace veerbolt
