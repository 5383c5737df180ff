#pragma once
// Text formatting shared by the report and the pictures: numbers with fixed digits, the same on
// every run, and lines wrapped between words.

#include <cstdio>
#include <string>
#include <vector>

namespace sandbox {

inline std::string Fixed(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// The shortest form: "250", "2.5", "1e+06".
inline std::string Short(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

inline std::string Hex(unsigned value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*X", width, value);
    return text;
}

// Lines of at most `chars` characters, broken between words where there are words to break.
inline std::vector<std::string> Wrap(const std::string& text, std::size_t chars) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (rest.size() > chars) {
        std::size_t cut = rest.rfind(' ', chars);
        if (cut == std::string::npos || cut == 0) {
            cut = chars;
        }
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(cut + (rest[cut] == ' ' ? 1 : 0));
    }
    if (!rest.empty() || lines.empty()) {
        lines.push_back(rest);
    }
    return lines;
}

} // namespace sandbox
