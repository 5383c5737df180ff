// The log folder on POSIX: a temporary HOME of the test's own, and text mode's bare LF.

#include "support/log_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace test {

// Text mode on POSIX leaves each newline as it is, so the expected log bytes use a bare LF.
std::string_view LogLineEnd() {
    return "\n";
}

LogFolder::LogFolder() {
    // mkdtemp replaces the six trailing X's in place and creates the folder, so pattern ends up
    // naming it.
    std::string pattern = (fs::temp_directory_path() / "veerbolt-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw fs::filesystem_error("mkdtemp", pattern,
                                   std::error_code(errno, std::generic_category()));
    }
    root_ = pattern;
    // When HOME is unset, savedHome_ stays empty and the destructor unsets HOME again rather than
    // setting it.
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
    // A removal error is dropped so the destructor never throws.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

const fs::path& LogFolder::Root() const {
    return root_;
}

void LogFolder::SetHome(const fs::path& home) {
    setenv("HOME", home.c_str(), 1);
    // The documents folder follows HOME but is not created here: it starts out missing.
    documents_ = home / "Documents";
}

void LogFolder::UnsetHome() {
    unsetenv("HOME");
}

} // namespace test
