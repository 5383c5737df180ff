#pragma once
// A documents folder of the run's own for the plug-in's log, so that a run never touches the
// player's own Veerbolt.log; removed afterwards, and when the program is interrupted. POSIX: HOME
// points at the scratch folder for the run, as the plug-in finds its documents folder in
// $HOME/Documents (scratch_documents_posix.cpp). Windows has no way to move one process's documents
// folder, so the plug-in's own question for it (its import of SHGetFolderPathA) is answered with
// the scratch folder (scratch_documents_win32.cpp).

#include <memory>
#include <string>

namespace sandbox {

// Throws PluginError: no documents folder can be made in `parent`, the folder for temporary files,
// which the environment variables named in `variables` choose; `why` is the system's reason.
[[noreturn]] void CannotMakeDocuments(const std::string& parent, const char* variables,
                                      const std::string& why);

class ScratchDocuments {
public:
    ScratchDocuments();  // throws PluginError
    ~ScratchDocuments(); // removes the folder, gives HOME back
    ScratchDocuments(const ScratchDocuments&) = delete;
    ScratchDocuments& operator=(const ScratchDocuments&) = delete;

    // The plug-in module has just been loaded, not yet asked anything: `inModule` is an address
    // inside it. Throws PluginError when the module can't be given the folder.
    void Serve(const void* inModule);

private:
    struct State; // the system's own
    std::unique_ptr<State> state_;
};

} // namespace sandbox
