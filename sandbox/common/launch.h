#pragma once
// Where the program lives and how it was started. launch_posix.cpp and launch_win32.cpp hold each
// system's calls.

#include <string>

namespace sandbox {

// The folder that holds the running program, in UTF-8; the modules it loads are found there.
std::string ProgramFolder();

// True when the program has a console window of its own, which closes when it ends: on Windows,
// started from Explorer by a double-click or by dropping a file onto it. Never on POSIX, where a
// terminal or a script starts it.
bool StartedOnItsOwn();

// Asks for Enter on standard output and waits for a line from standard input, or its end.
void WaitForEnter();

} // namespace sandbox
