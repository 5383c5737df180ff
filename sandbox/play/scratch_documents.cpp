// What the scratch documents folder says on every system when it can't be made.

#include "sandbox/play/scratch_documents.h"

#include "sandbox/play/plugin_error.h"

namespace sandbox {

void CannotMakeDocuments(const std::string& parent, const char* variables, const std::string& why) {
    throw PluginError("cannot make a documents folder for the plug-in's log in " + parent +
                      ", the folder for temporary files (" + variables + "): " + why);
}

} // namespace sandbox
