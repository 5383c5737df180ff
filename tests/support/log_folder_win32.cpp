// The log folder on Windows: the user's own documents folder, and text mode's CR LF.

#include "support/log_folder.h"

#include <shlobj.h>
#include <windows.h>

namespace test {

std::string_view LogLineEnd() {
    return "\r\n";
}

LogFolder::LogFolder() {
    char documents[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
    documents_ = documents;
    RemoveLogFiles();
}

LogFolder::~LogFolder() {
    RemoveLogFiles();
}

} // namespace test
