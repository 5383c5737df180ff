#pragma once
// Where the program lives, and the wait before a window of its own closes (whether it has one,
// the program is told when it starts: program.h). launch_posix.cpp and launch_win32.cpp hold
// each system's calls.

#include <string>

namespace sandbox {

// The folder that holds the running program, in UTF-8; the modules it loads are found there.
std::string ProgramFolder();

// Asks for Enter on standard output and waits for a line from standard input, or its end.
void WaitForEnter();

} // namespace sandbox
