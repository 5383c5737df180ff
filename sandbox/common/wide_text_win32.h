#pragma once
// The sandbox keeps text and file names in UTF-8; the Windows calls take UTF-16. Windows only.

#include <windows.h>

#include <string>
#include <string_view>

namespace sandbox {

// Bytes that are not UTF-8 become U+FFFD.
std::wstring Wide(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf8(std::wstring_view wide);

// The path made absolute and given the \\?\ prefix, so that a name that fits the file system
// is never refused for the length of the folders above it (MAX_PATH is 260).
std::wstring LongPath(std::string_view utf8);

// The system's words for an error, on one line.
std::string SystemMessage(DWORD error);

} // namespace sandbox
