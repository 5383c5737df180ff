#include "sandbox/common/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace sandbox {

std::string Fixed(double value, int digits) {
    std::string text;
    AppendFixed(text, value, digits);
    return text;
}

namespace {

// The common case of AppendFixed in integer arithmetic: a number below a billion with at most six
// digits after the point, not within a millionth of a unit of the last digit from a tie. The
// product of the value and the power of ten is then off the exact one by far less than its distance
// from the tie (the product errs by half an ulp, under 1e-7 here), so it rounds the same way.
bool AppendFixedQuickly(std::string& out, double value, int digits) {
    constexpr double kPowers[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6};
    const double magnitude = std::fabs(value);
    if (digits < 0 || digits > 6 || !(magnitude < 1.0e9)) {
        return false;
    }
    const double scaled = magnitude * kPowers[digits];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact
    if (std::fabs(fraction - 0.5) < 1.0e-6) {
        return false;
    }
    const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, units);
    std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
    if (std::signbit(value)) {
        out += '-'; // as printf writes -0.0 too
    }
    const auto decimals = static_cast<std::size_t>(digits);
    if (all.size() <= decimals) {
        out += '0';
    } else {
        out += all.substr(0, all.size() - decimals);
        all.remove_prefix(all.size() - decimals);
    }
    if (decimals > 0) {
        out += '.';
        out.append(decimals - all.size(), '0');
        out += all;
    }
    return true;
}

} // namespace

void AppendFixed(std::string& out, double value, int digits) {
    // Rounded exactly as printf's %.*f rounds, without its cost.
    if (AppendFixedQuickly(out, value, digits)) {
        return;
    }
    char text[400]; // the longest double in %f with a few digits
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

std::string Short(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Hex(unsigned value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*X", width, value);
    return text;
}

std::string Grouped(std::size_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string Counted(std::size_t n, std::string_view one, std::string_view many) {
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

} // namespace sandbox
