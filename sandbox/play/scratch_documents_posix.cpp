// The scratch documents folder on POSIX: a folder from mkdtemp, and HOME pointed at it.

#include "sandbox/play/scratch_documents.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "sandbox/common/interruption.h"
#include "sandbox/play/plugin_error.h"

namespace sandbox {

struct ScratchDocuments::State {
    std::string folder;
    std::optional<std::string> savedHome;
    Temporary held;
};

ScratchDocuments::ScratchDocuments() : state_(std::make_unique<State>()) {
    std::error_code code;
    const auto temp = std::filesystem::temp_directory_path(code);
    const std::string parent = code ? std::string("/tmp") : temp.string();
    std::string folder = parent + "/veerbolt-sandbox-XXXXXX";
    int error = 0;
    const bool made = state_->held.Make(true, [&]() -> std::optional<std::string> {
        // mkdtemp replaces the trailing XXXXXX in the string's own buffer, so folder holds the
        // created path afterwards.
        if (::mkdtemp(folder.data()) == nullptr) {
            error = errno;
            return std::nullopt;
        }
        return folder;
    });
    if (!made) {
        // A false result with error still 0 means mkdtemp never failed, and that case is reported
        // as stopping.
        CannotMakeDocuments(parent, "TMPDIR", error != 0 ? std::strerror(error) : "stopping");
    }
    state_->folder = folder;
    // HOME is saved before it is replaced so the destructor can give it back; an unset HOME is
    // remembered as absent and unset again.
    if (const char* home = std::getenv("HOME")) {
        state_->savedHome = home;
    }
    ::setenv("HOME", folder.c_str(), 1);
}

ScratchDocuments::~ScratchDocuments() {
    if (state_->savedHome) {
        ::setenv("HOME", state_->savedHome->c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor or
    // skipping Forget below.
    std::filesystem::remove_all(state_->folder, ignored);
    state_->held.Forget();
}

void ScratchDocuments::Serve(const void*) {
    // HOME already leads there, for the whole process.
}

} // namespace sandbox
