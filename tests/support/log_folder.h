#pragma once
// A documents folder of the test's own for the plug-in's debug log, and the log's expected bytes.
//
// POSIX: HOME points at a fresh temporary folder for the test's lifetime, so the documents folder
// is <temp>/Documents and starts out missing. Windows: the documents folder can't be redirected,
// so the test uses the user's own (under Wine, one inside the build tree) and clears the log files
// before and after.

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#if defined(_WIN32)
#include <shlobj.h>
#include <windows.h>
#else
#include <cstdlib>
#include <unistd.h>
#endif

namespace test {

namespace fs = std::filesystem;

// The log file is written in text mode: each newline becomes the platform's line end.
#if defined(_WIN32)
inline constexpr std::string_view kLogLineEnd = "\r\n";
#else
inline constexpr std::string_view kLogLineEnd = "\n";
#endif

inline std::string JoinLines(std::initializer_list<std::string_view> lines, std::string_view end) {
    std::string text;
    for (std::string_view line : lines) {
        text.append(line).append(end);
    }
    return text;
}

// The bytes the log file holds after these lines.
inline std::string LogLines(std::initializer_list<std::string_view> lines) {
    return JoinLines(lines, kLogLineEnd);
}

// What standard output receives for these lines.
inline std::string OutputLines(std::initializer_list<std::string_view> lines) {
    return JoinLines(lines, "\n");
}

// The file's bytes, or nothing when it can't be read.
inline std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LogFolder {
public:
    static constexpr int kNumberedNames = 5;

    LogFolder() {
#if defined(_WIN32)
        char documents[MAX_PATH] = {};
        SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
        documents_ = documents;
        RemoveLogFiles();
#else
        std::string pattern = (fs::temp_directory_path() / "veerbolt-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        if (const char* home = std::getenv("HOME")) {
            savedHome_ = home;
        }
        SetHome(root_);
#endif
    }

    ~LogFolder() {
#if defined(_WIN32)
        RemoveLogFiles();
#else
        if (savedHome_) {
            setenv("HOME", savedHome_->c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        std::error_code ignored;
        fs::remove_all(root_, ignored);
#endif
    }

    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    const fs::path& Documents() const {
        return documents_;
    }
    fs::path Folder() const {
        return documents_ / "My Games" / "Skyrim Special Edition" / "SKSE";
    }
    // Veerbolt.log, or a numbered alternative with `suffix` "0" to "4".
    fs::path File(std::string_view suffix = {}) const {
        return Folder() / ("Veerbolt.log" + std::string(suffix));
    }
    std::optional<std::string> Read(std::string_view suffix = {}) const {
        return ReadFile(File(suffix));
    }
    // The suffix of the n-th name the log tries: "" for the plain name, then "0" to "4".
    static std::string Suffix(int attempt) {
        return attempt == 0 ? std::string() : std::to_string(attempt - 1);
    }

#if !defined(_WIN32)
    // The temporary folder that HOME points at, removed with everything in it afterwards.
    const fs::path& Root() const {
        return root_;
    }
    void SetHome(const fs::path& home) {
        setenv("HOME", home.c_str(), 1);
        documents_ = home / "Documents";
    }
    void UnsetHome() {
        unsetenv("HOME");
    }
#endif

private:
#if defined(_WIN32)
    void RemoveLogFiles() const {
        std::error_code ignored;
        for (int attempt = 0; attempt <= kNumberedNames; ++attempt) {
            fs::remove(File(Suffix(attempt)), ignored);
        }
    }
#else
    fs::path root_;
    std::optional<std::string> savedHome_;
#endif
    fs::path documents_;
};

} // namespace test
