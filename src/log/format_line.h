#pragma once
// The log's own formatter: the same bytes on every build, whatever the C run-time prints.

#include <cstdarg>
#include <cstddef>

namespace veerbolt {

// Formats `format` with `args` into `buffer` (always NUL-terminated when size > 0), cutting the
// text at the buffer's end. Only what the plug-in's lines use is understood: an optional '0' flag
// and a decimal width, right-aligned; the length modifier I64 (a 64-bit argument); and
//   %d  a signed decimal (int, or 64-bit with I64);
//   %X  upper-case hexadecimal (unsigned int, or 64-bit with I64);
//   %s  a text ("(null)" for a null pointer);
//   %p  a pointer as exactly 16 upper-case hexadecimal digits with no prefix;
//   %%  a percent sign.
// Anything else is copied as it stands and consumes no argument. Returns the length written.
std::size_t FormatLine(char* buffer, std::size_t size, const char* format, std::va_list args);

} // namespace veerbolt
