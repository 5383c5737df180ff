#pragma once
// File names as the sandbox keeps them: UTF-8 text on every system. A std::filesystem::path made
// from a plain string reads it in the ANSI code page on Windows, which mangles "Zoë"; these two
// convert through char8_t, which both systems read as UTF-8 (POSIX keeps the bytes as they are).

#include <filesystem>
#include <string>
#include <string_view>

namespace sandbox {

std::filesystem::path PathOf(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

} // namespace sandbox
