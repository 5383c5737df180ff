#pragma once
// Makes the modules ready for the game: checks with a trial load that the plug-in loads, exports
// the two entry points the game calls and unloads again, and that the companion lock-on plug-in
// loads when the scenario has one (the game's host would stop on a module it can't use, where the
// sandbox says what is wrong), and gives the plug-in a documents folder of the run's own
// (scratch_documents.h), so that its log file never touches the player's own.

#include <string>

#include "sandbox/play/plugin_error.h"
#include "sandbox/play/scratch_documents.h"

namespace sandbox {

// The modules a scenario is played with.
struct Modules {
    std::string plugin;
    std::string companion; // loaded only for a scenario with a companion
};

class PluginSession {
public:
    // Throws PluginError when a module is missing or is not what it should be.
    PluginSession(const Modules& modules, bool companion);

    // The paths to hand to the game's host, made absolute: a bare name means the file here.
    const std::string& ModulePath() const { return plugin_; }
    const std::string& CompanionPath() const { return companion_; }

    // The plug-in module has just been loaded by the game's host: `inModule` is an address
    // inside it. Throws PluginError when it can't be given its documents folder.
    void Loaded(const void* inModule) { documents_.Serve(inModule); }

private:
    std::string plugin_;
    std::string companion_;
    ScratchDocuments documents_;
};

} // namespace sandbox
