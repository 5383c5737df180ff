// Numbers in the JSON report: the shortest decimal that reads back as the same double, laid out as
// JSON libraries write one. This runs on Linux and under Wine, so that glibc's build and mingw's
// give the same bytes.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "sandbox/common/json_writer.h"

namespace sandbox {
namespace {

std::string JsonNumber(double value) {
    std::string text;
    AppendJsonNumber(text, value);
    return text;
}

TEST(JsonNumber, IsTheShortestDecimalLaidOutAsJsonLibrariesWriteIt) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {2700.0, "2700.0"},
        {33926.878557, "33926.878557"}, // to the microunit
        {-0.5, "-0.5"},
        {1.0 / 60.0, "0.016666666666666666"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0e-4, "0.0001"},
        {1.5e-5, "1.5e-05"},
        {123456789012345.0, "123456789012345.0"},
        {999999999999999.9, "999999999999999.9"},
        {1.0e15, "1e+15"},
        {1234567890123456.0, "1.234567890123456e+15"},
        {1.0e9 + 0.25, "1000000000.25"},
        {-1.0e100, "-1e+100"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        // The closest of the shortest: a digit that rounds to the nearest, not one that merely
        // reads back.
        {-881.2485961914062, "-881.2485961914062"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonNumber(c.value), c.text) << c.text;
    }
}

// Any double reads back exactly, and its text is never longer than nlohmann::json's (whose
// digits are short but not always the shortest).
TEST(JsonNumber, AnyDoubleReadsBackAndIsNoLongerThanNlohmannsText) {
    std::mt19937_64 random(25);
    for (int i = 0; i < 300000; ++i) {
        const std::uint64_t bits = random();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) {
            continue;
        }
        const std::string text = JsonNumber(value);
        double back = 0.0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(read.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
        ASSERT_LE(text.size(), nlohmann::json(value).dump().size()) << text;
    }
}

} // namespace
} // namespace sandbox
