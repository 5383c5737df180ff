#include "sandbox/play/plugin_session.h"

#include <filesystem>
#include <stdexcept>

#include "sandbox/common/utf8_path.h"
#include "sandbox/play/scratch_documents.h"
#include "sim/companion.h"
#include "sim/module_loader.h"

namespace sandbox {
namespace {

// The module's absolute path; throws PluginError, in `what`'s words, when it is not a file.
std::string ModuleFile(const std::string& path, const std::string& what) {
    namespace fs = std::filesystem;
    std::error_code code;
    const fs::path file = PathOf(path);
    const fs::file_status status = fs::status(file, code);
    if (code) {
        throw PluginError("cannot load " + what + " " + path + ": " + code.message());
    }
    if (!fs::is_regular_file(status)) {
        throw PluginError("cannot load " + what + " " + path + ": not a file");
    }
    return Utf8Of(fs::absolute(file, code));
}

void TryPlugin(const std::string& given, const std::string& path) {
    // A trial load: the module's static initialisation runs against the game already in place,
    // and its exit-time actions at the unload. The game's host then loads it afresh.
    std::string error;
    void* module = sim::OpenModule(path, &error);
    if (module == nullptr) {
        throw PluginError("cannot load the plug-in " + given + ": " + error);
    }
    std::string problem;
    if (sim::FindModuleSymbol(module, "SKSEPlugin_Query") == nullptr ||
        sim::FindModuleSymbol(module, "SKSEPlugin_Load") == nullptr) {
        problem = given + " is not an SKSE plug-in: it lacks SKSEPlugin_Query or SKSEPlugin_Load";
    }
    sim::CloseModule(module);
    if (problem.empty() && sim::IsModuleLoaded(path)) {
        problem = "the plug-in " + given + " stays loaded when the game lets it go, so it can't " +
                  "be started afresh for the scenario";
    }
    if (!problem.empty()) {
        throw PluginError(problem);
    }
}

} // namespace

PluginSession::PluginSession(const Modules& modules, bool companion)
    : plugin_(ModuleFile(modules.plugin, "the plug-in")) {
    TryPlugin(modules.plugin, plugin_);
    if (companion) {
        companion_ = ModuleFile(modules.companion, "the companion lock-on plug-in");
        try {
            sim::Companion trial(false, companion_);
            trial.Load();
        } catch (const std::runtime_error& error) {
            throw PluginError(error.what());
        }
    }
}

} // namespace sandbox
