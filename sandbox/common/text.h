#pragma once
// Text formatting shared by the report and the pictures: numbers with fixed digits, the same on
// every run, and counts read at a glance.

#include <cstddef>
#include <string>
#include <string_view>

namespace sandbox {

// "1177.5" for (1177.46, 1): printf's rounding.
std::string Fixed(double value, int digits);
void AppendFixed(std::string& out, double value, int digits);
// The shortest form: "250", "2.5", "1e+06".
std::string Short(double value);
// "0x1F" for (31, 2).
std::string Hex(unsigned value, int width);
// "99,950".
std::string Grouped(std::size_t n);
// "1 projectile", "2 projectiles".
std::string Counted(std::size_t n, std::string_view one, std::string_view many);

} // namespace sandbox
