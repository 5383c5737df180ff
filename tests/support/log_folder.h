#pragma once
// A documents folder of the test's own for the plug-in's debug log, and the log's expected bytes.
//
// POSIX: HOME points at a fresh temporary folder for the test's lifetime, so the documents folder
// is <temp>/Documents and starts out missing. Windows: the documents folder can't be redirected,
// so the test uses the user's own (under Wine, one inside the build tree) and removes the log
// files before and after.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace test {

namespace fs = std::filesystem;

// The log file is written in text mode: each newline becomes the platform's line end.
std::string_view LogLineEnd();

// The bytes the log file holds after these lines.
std::string LogLines(std::initializer_list<std::string_view> lines);
// What standard output receives for these lines.
std::string OutputLines(std::initializer_list<std::string_view> lines);

// The file's bytes, or nothing when it can't be read.
std::optional<std::string> ReadFile(const fs::path& path);

class LogFolder {
public:
    static constexpr int kNumberedNames = 5;

    LogFolder();
    ~LogFolder();
    LogFolder(const LogFolder&) = delete;
    LogFolder& operator=(const LogFolder&) = delete;

    const fs::path& Documents() const { return documents_; }
    fs::path Folder() const { return documents_ / "My Games" / "Skyrim Special Edition" / "SKSE"; }
    // Veerbolt.log, or a numbered alternative with `suffix` "0" to "4".
    fs::path File(std::string_view suffix = {}) const {
        return Folder() / ("Veerbolt.log" + std::string(suffix));
    }
    std::optional<std::string> Read(std::string_view suffix = {}) const {
        return ReadFile(File(suffix));
    }
    // Removes Veerbolt.log and its numbered alternatives, and nothing else.
    void RemoveLogFiles() const;
    // The suffix of the n-th name the log tries: "" for the plain name, then "0" to "4".
    static std::string Suffix(int attempt) {
        return attempt == 0 ? std::string() : std::to_string(attempt - 1);
    }

    // POSIX only, defined in log_folder_posix.cpp (a Windows test that calls them doesn't link):
    // the temporary folder that HOME points at, removed with everything in it afterwards, and
    // HOME itself.
    const fs::path& Root() const;
    void SetHome(const fs::path& home);
    void UnsetHome();

private:
    fs::path root_;                        // POSIX only
    std::optional<std::string> savedHome_; // POSIX only
    fs::path documents_;
};

} // namespace test
