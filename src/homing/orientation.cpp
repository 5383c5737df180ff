#include "homing/orientation.h"

#include <cmath>

namespace veerbolt {

namespace {
// The double constant: adding the single-precision pi would give other last bits.
constexpr double kPi = 3.141592653589793;

// Widened, added in double, rounded back to single: each addition rounds once.
float AddPi(float angle) {
    return static_cast<float>(static_cast<double>(angle) + kPi);
}
} // namespace

Angles DirectionToAngles(float x, float y, float z) {
    const float elevation = std::asin(z);
    float heading = std::atan2(x, y);
    // Ordered comparisons: -0 and NaN add nothing. For x < 0 both fire, giving atan2 + 2pi.
    if (heading < 0.0f) {
        heading = AddPi(heading);
    }
    if (x < 0.0f) {
        heading = AddPi(heading);
    }
    return {elevation, heading};
}

void DirectionToRotationMatrix(game::RotationMatrix& matrix, double a, double b, double c) {
    // Not renormalised: d comes from c alone, so a single-precision input shows in the last bits.
    const double d = std::sqrt(1.0 - c * c);
    float* e = matrix.e;
    e[0] = static_cast<float>(b / d);
    e[1] = static_cast<float>(-a);
    e[2] = static_cast<float>((a / d) * c);
    e[3] = static_cast<float>(a / d);
    e[4] = static_cast<float>(b);
    e[5] = static_cast<float>(-((b / d) * c));
    e[6] = 0.0f;
    e[7] = static_cast<float>(c);
    e[8] = static_cast<float>(d);
}

} // namespace veerbolt
