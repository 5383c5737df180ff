// Numbers as the report writes them: to a fixed number of digits, rounded exactly as printf
// rounds, whichever way the sandbox gets there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "sandbox/common/text.h"

namespace sandbox {
namespace {

std::string Printf(double value, int digits) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

TEST(NumberText, FixedDigitsRoundAsPrintfDoes) {
    // Ties and near ties, both signs, zeros, the edges of the quick way and past them.
    const double awkward[] = {0.0,
                              -0.0,
                              0.05,
                              0.15,
                              0.25,
                              2.5,
                              1177.45,
                              1177.55,
                              -0.04,
                              -0.05,
                              999999999.95,
                              1.0e9,
                              1.0e12,
                              1.0e-7,
                              0.1 + 0.2,
                              123456.7890125,
                              4.35,
                              -4.35,
                              0.000000499,
                              0.0000005,
                              99.99999999,
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::denorm_min()};
    for (const double value : awkward) {
        for (int digits = 0; digits <= 7; ++digits) {
            EXPECT_EQ(Fixed(value, digits), Printf(value, digits)) << value << " to " << digits;
        }
    }
    // Random values over every magnitude the report shows, and values on the grid of ties.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> exponent(-8.0, 10.0);
    std::uniform_int_distribution<int> digits(0, 6);
    std::uniform_int_distribution<std::int64_t> tenths(-100000000, 100000000);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::pow(10.0, exponent(random)) * (i % 2 == 0 ? 1.0 : -1.0);
        const double tie = (static_cast<double>(tenths(random)) + 0.5) / 10.0;
        const int d = digits(random);
        ASSERT_EQ(Fixed(value, d), Printf(value, d)) << value << " to " << d;
        ASSERT_EQ(Fixed(tie, 1), Printf(tie, 1)) << tie;
    }
}

} // namespace
} // namespace sandbox
