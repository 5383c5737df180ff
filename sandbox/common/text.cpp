#include "sandbox/common/text.h"

#include <charconv>
#include <cstdio>

namespace sandbox {

std::string Fixed(double value, int digits) {
    std::string text;
    AppendFixed(text, value, digits);
    return text;
}

void AppendFixed(std::string& out, double value, int digits) {
    // Rounded exactly as printf's %.*f rounds, without its cost.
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
