#include "support/log_folder.h"

#include <fstream>
#include <iterator>
#include <system_error>

#if defined(_WIN32)
#include <shlobj.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <unistd.h>
#endif

namespace test {
namespace {

std::string JoinLines(std::initializer_list<std::string_view> lines, std::string_view end) {
    std::string text;
    for (std::string_view line : lines) {
        text.append(line).append(end);
    }
    return text;
}

} // namespace

std::string LogLines(std::initializer_list<std::string_view> lines) {
    return JoinLines(lines, kLogLineEnd);
}

std::string OutputLines(std::initializer_list<std::string_view> lines) {
    return JoinLines(lines, "\n");
}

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

#if defined(_WIN32)

LogFolder::LogFolder() {
    char documents[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
    documents_ = documents;
    RemoveLogFiles();
}

LogFolder::~LogFolder() {
    RemoveLogFiles();
}

#else

LogFolder::LogFolder() {
    std::string pattern = (fs::temp_directory_path() / "veerbolt-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("mkdtemp", pattern,
                                   std::error_code(errno, std::generic_category()));
    }
    root_ = pattern;
    if (const char* home = std::getenv("HOME")) {
        savedHome_ = home;
    }
    SetHome(root_);
}

LogFolder::~LogFolder() {
    if (savedHome_) {
        setenv("HOME", savedHome_->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void LogFolder::SetHome(const fs::path& home) {
    setenv("HOME", home.c_str(), 1);
    documents_ = home / "Documents";
}

void LogFolder::UnsetHome() {
    unsetenv("HOME");
}

#endif

} // namespace test
