#pragma once
// Opens a page in the user's default browser: xdg-open on POSIX, ShellExecuteW on Windows
// (browser_posix.cpp, browser_win32.cpp). The path goes to the system as one argument, never
// through a shell. The program waits a moment at most: a browser that takes longer to start, or
// keeps running, is not waited for.

#include <optional>
#include <string>

namespace sandbox {

// Nothing when the page was handed to a browser, else why not.
std::optional<std::string> OpenInBrowser(const std::string& path);

} // namespace sandbox
