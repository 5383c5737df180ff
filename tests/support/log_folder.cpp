// What every platform's log folder shares: the expected bytes, reading, and removing the logs.

#include "support/log_folder.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace test {
namespace {

// The end follows every line, the last one too: {"a", "b"} with "\n" gives "a\nb\n"; an empty list
// gives "".
std::string JoinLines(std::initializer_list<std::string_view> lines, std::string_view end) {
    std::string text;
    for (std::string_view line : lines) {
        text.append(line).append(end);
    }
    return text;
}

} // namespace

std::string LogLines(std::initializer_list<std::string_view> lines) {
    return JoinLines(lines, LogLineEnd());
}

std::string OutputLines(std::initializer_list<std::string_view> lines) {
    return JoinLines(lines, "\n");
}

// Binary mode keeps the bytes as written, so "\r\n" line ends survive on Windows; nullopt means
// the file could not be opened, unlike an empty file.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void LogFolder::RemoveLogFiles() const {
    std::error_code ignored;
    for (int attempt = 0; attempt <= kNumberedNames; ++attempt) {
        fs::remove(File(Suffix(attempt)), ignored);
    }
}

} // namespace test
