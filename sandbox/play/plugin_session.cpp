#include "sandbox/play/plugin_session.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "sim/module_loader.h"

namespace sandbox {
namespace {

// dlopen searches the library path for a bare file name; the user meant the file here.
std::string AsPath(const std::string& path) {
    return path.find('/') == std::string::npos ? "./" + path : path;
}

} // namespace

PluginSession::PluginSession(const std::string& path) : path_(AsPath(path)) {
    struct stat info {};
    if (stat(path_.c_str(), &info) != 0) {
        throw PluginError("cannot load the plug-in " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw PluginError("cannot load the plug-in " + path + ": not a file");
    }

    const char* home = std::getenv("HOME");
    if (home != nullptr) {
        savedHome_ = home;
    }
    std::error_code code;
    const auto temp = std::filesystem::temp_directory_path(code);
    std::string pattern = (code ? std::string("/tmp") : temp.string()) + "/veerbolt-sandbox-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw PluginError("cannot create a scratch folder for the plug-in's log: " +
                          std::string(std::strerror(errno)));
    }
    scratch_ = pattern;
    setenv("HOME", scratch_.c_str(), 1);

    // A trial load: the module's static initialisation runs against the game already in place, and
    // its exit-time actions at the unload. The host double then loads it afresh.
    std::string error;
    void* module = sim::OpenModule(path_, &error);
    std::string problem;
    if (module == nullptr) {
        problem = "cannot load the plug-in " + path + ": " + error;
    } else {
        if (sim::FindModuleSymbol(module, "SKSEPlugin_Query") == nullptr ||
            sim::FindModuleSymbol(module, "SKSEPlugin_Load") == nullptr) {
            problem =
                path + " is not an SKSE plug-in: it lacks SKSEPlugin_Query or SKSEPlugin_Load";
        }
        sim::CloseModule(module);
        if (sim::IsModuleLoaded(path_) && problem.empty()) {
            problem = "the plug-in " + path + " stays loaded after unloading; the host " +
                      "double needs a module it can unload";
        }
    }
    if (!problem.empty()) {
        Release();
        throw PluginError(problem);
    }
}

PluginSession::~PluginSession() {
    Release();
}

void PluginSession::Release() {
    if (savedHome_) {
        setenv("HOME", savedHome_->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    if (!scratch_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
        scratch_.clear();
    }
}

} // namespace sandbox
