// The orientation math is the part of the plug-in that can be checked to the last bit: these
// cases compare bit patterns, so the sign of every zero counts.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "homing/orientation.h"
#include "support/bits.h"

namespace {

using test::Bits;
using veerbolt::DirectionToAngles;
using veerbolt::DirectionToRotationMatrix;
using veerbolt::game::RotationMatrix;

// As the steering hook calls it: x negated, all three widened.
RotationMatrix MatrixFor(float x, float y, float z) {
    return DirectionToRotationMatrix(-static_cast<double>(x), y, z);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ExactCase {
    const char* name;
    std::array<float, 3> direction;
    float elevation;
    float heading;
    // Entries compared bit for bit; NaN marks one that the formulas leave undefined (d = 0).
    std::array<float, 9> matrix;
};

const ExactCase kExactCases[] = {
    {"ahead (+y)",
     {0.0f, 1.0f, 0.0f},
     0.0f,
     0.0f,
     {1.0f, 0.0f, -0.0f, -0.0f, 1.0f, -0.0f, 0.0f, 0.0f, 1.0f}},
    {"right (+x): pi/2 from the arctangent alone",
     {1.0f, 0.0f, 0.0f},
     0.0f,
     1.5707964f,
     {0.0f, 1.0f, -0.0f, -1.0f, 0.0f, -0.0f, 0.0f, 0.0f, 1.0f}},
    // atan2f gives -1.5707964; + pi rounds to 1.5707963, + pi again to 4.712389.
    {"left (-x): two additions of pi, each rounded",
     {-1.0f, 0.0f, 0.0f},
     0.0f,
     4.712389f,
     {0.0f, -1.0f, 0.0f, 1.0f, 0.0f, -0.0f, 0.0f, 0.0f, 1.0f}},
    {"behind (-y): single-precision pi, no addition",
     {0.0f, -1.0f, 0.0f},
     0.0f,
     3.1415927f,
     {-1.0f, 0.0f, -0.0f, -0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f}},
    {"level, d = 1: exact entries",
     {0.6f, 0.8f, 0.0f},
     0.0f,
     kNaN /* library's last bit */,
     {0.8f, 0.6f, -0.0f, -0.6f, 0.8f, -0.0f, 0.0f, 0.0f, 1.0f}},
    // d = sqrt(1 - 0.8f^2) in double from the widened 0.8f: not renormalised.
    {"climbing: d from the single-precision input",
     {0.0f, 0.6f, 0.8f},
     kNaN,
     0.0f,
     {1.0000001f, 0.0f, -0.0f, -0.0f, 0.6f, -0.80000007f, 0.0f, 0.8f, 0.59999996f}},
    {"straight up",
     {0.0f, 0.0f, 1.0f},
     1.5707964f,
     0.0f,
     {kNaN, 0.0f, kNaN, kNaN, 0.0f, kNaN, 0.0f, 1.0f, 0.0f}},
    {"straight down",
     {0.0f, 0.0f, -1.0f},
     -1.5707964f,
     0.0f,
     {kNaN, 0.0f, kNaN, kNaN, 0.0f, kNaN, 0.0f, -1.0f, 0.0f}},
};

TEST(Orientation, ExactCasesBitForBit) {
    for (const ExactCase& c : kExactCases) {
        SCOPED_TRACE(c.name);
        const auto [x, y, z] = c.direction;
        const veerbolt::Angles angles = DirectionToAngles(x, y, z);
        if (!std::isnan(c.elevation)) {
            EXPECT_EQ(Bits(angles.elevation), Bits(c.elevation)) << angles.elevation;
        }
        if (!std::isnan(c.heading)) {
            EXPECT_EQ(Bits(angles.heading), Bits(c.heading)) << angles.heading;
        }
        const RotationMatrix matrix = MatrixFor(x, y, z);
        for (int i = 0; i < 9; ++i) {
            if (!std::isnan(c.matrix[i])) {
                EXPECT_EQ(Bits(matrix.e[i]), Bits(c.matrix[i])) << "e" << i << " = " << matrix.e[i];
            }
        }
    }
}

// Angles whose last bit belongs to the math library: within one unit in the last place.
TEST(Orientation, LibraryAnglesWithinOneUlp) {
    const double x = 0.6f, y = 0.8f; // the single-precision inputs, widened
    EXPECT_NEAR(DirectionToAngles(0.6f, 0.8f, 0.0f).heading, std::atan2(x, y), 6e-8);
    EXPECT_NEAR(DirectionToAngles(0.0f, 0.6f, 0.8f).elevation, std::asin(y), 6e-8);
}

// The two additions of pi fire on ordered comparisons only.
TEST(Orientation, HeadingAtTheSeams) {
    // Just left of +y: the arctangent is a tiny negative, and two additions give single 2pi.
    EXPECT_EQ(Bits(DirectionToAngles(-1e-30f, 1.0f, 0.0f).heading), Bits(6.2831855f));
    // x = -0 is not below zero: atan2f(-0, 1) = -0 adds nothing either.
    EXPECT_EQ(Bits(DirectionToAngles(-0.0f, 1.0f, 0.0f).heading), Bits(-0.0f));
    // x = -0 behind: atan2f(-0, -1) is the single-precision -pi, and one addition of the double
    // pi leaves their difference, a tiny negative heading (the single pi would give zero).
    EXPECT_EQ(Bits(DirectionToAngles(-0.0f, -1.0f, 0.0f).heading), Bits(-8.74227766e-08f));
    // A NaN adds nothing.
    EXPECT_TRUE(std::isnan(DirectionToAngles(kNaN, 1.0f, 0.0f).heading));
}

struct Matrix3 {
    double m[3][3];
};

Matrix3 Widen(const RotationMatrix& r) {
    Matrix3 out{};
    for (int i = 0; i < 9; ++i) {
        out.m[i / 3][i % 3] = r.e[i];
    }
    return out;
}

Matrix3 Multiply(const Matrix3& a, const Matrix3& b) {
    Matrix3 out{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            for (int k = 0; k < 3; ++k) {
                out.m[i][j] += a.m[i][k] * b.m[k][j];
            }
        }
    }
    return out;
}

double Determinant(const Matrix3& a) {
    const auto& m = a.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Right-handed rotations about z and x.
Matrix3 Rz(double angle) {
    return {{{std::cos(angle), -std::sin(angle), 0.0},
             {std::sin(angle), std::cos(angle), 0.0},
             {0.0, 0.0, 1.0}}};
}
Matrix3 Rx(double angle) {
    return {{{1.0, 0.0, 0.0},
             {0.0, std::cos(angle), -std::sin(angle)},
             {0.0, std::sin(angle), std::cos(angle)}}};
}

// Random unit directions, normalised in single precision as the hook does it.
TEST(Orientation, RandomDirectionsGiveTheRotationOfTheirAngles) {
    std::mt19937 random(20240611);
    std::normal_distribution<float> gauss;
    int checked = 0;
    while (checked < 100000) {
        const float gx = gauss(random), gy = gauss(random), gz = gauss(random);
        const float length = std::sqrt((gx * gx + gy * gy) + gz * gz);
        const float x = gx / length, y = gy / length, z = gz / length;
        if (!(std::fabs(z) < 1.0f)) {
            continue;
        }
        ++checked;
        const RotationMatrix stored = MatrixFor(x, y, z);
        const Matrix3 m = Widen(stored);
        // The inputs are unit only to single precision and d comes from z alone, so the rounding
        // grows as d shrinks toward the poles.
        const double d2 = 1.0 - static_cast<double>(z) * z;
        const double tolerance = 2e-6 + 4e-7 / d2;
        SCOPED_TRACE(testing::Message() << "direction (" << x << ", " << y << ", " << z << ")");

        ASSERT_EQ(Bits(stored.e[1]), Bits(x));
        ASSERT_EQ(Bits(stored.e[4]), Bits(y));
        ASSERT_EQ(Bits(stored.e[7]), Bits(z));
        ASSERT_EQ(Bits(stored.e[6]), Bits(0.0f));

        Matrix3 transposed{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                transposed.m[i][j] = m.m[j][i];
            }
        }
        const Matrix3 product = Multiply(m, transposed);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                ASSERT_NEAR(product.m[i][j], i == j ? 1.0 : 0.0, tolerance) << i << "," << j;
            }
        }
        ASSERT_NEAR(Determinant(m), 1.0, tolerance);

        const veerbolt::Angles angles = DirectionToAngles(x, y, z);
        ASSERT_GE(angles.heading, 0.0f);
        ASSERT_LE(angles.heading, 6.2831855f);
        const Matrix3 expected = Multiply(Rz(-angles.heading), Rx(angles.elevation));
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                ASSERT_NEAR(m.m[i][j], expected.m[i][j], tolerance) << i << "," << j;
            }
        }
    }
}

} // namespace
