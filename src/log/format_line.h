#pragma once
// The log's own formatter: the same bytes on every build, whatever the C run-time prints.

#include <cstdarg>
#include <cstddef>

namespace veerbolt {

// Formats `format` with `args` into `buffer` (always NUL-terminated when size > 0), cutting the
// text at the buffer's end. Supported: flags '-', '0', '+', ' '; a width (or '*'); the length
// modifiers h, hh, l, ll, z, j, t and I64; the conversions d i u x X c s p %.
// %p prints exactly 16 upper-case hexadecimal digits with no prefix. An unknown conversion is
// copied as it stands and consumes no argument. Returns the length written.
std::size_t FormatLine(char* buffer, std::size_t size, const char* format, std::va_list args);

} // namespace veerbolt
