#pragma once
// The sandbox program, the same on every system: RunProgram (main.cpp) plays what the command line
// (command_line.h) asks for and writes the outputs (output_writing.h). What its pieces share: the
// exit codes, and how the program says what went wrong.

#include <string>

namespace sandbox {

// Exit codes. An interruption ends the program with 128 + the signal's number (interruption.h).
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1; // a module would not load, or an output could not be written
// The scenario or the command line is wrong, or an output unsafe.
inline constexpr int kBadScenario = 2;
inline constexpr int kOutOfMemory = 3;       // the system gave the program too little memory
inline constexpr int kReaderGone = 128 + 13; // standard output's reader went away (SIGPIPE's)

// One line on standard error, after the program's name.
void PrintError(const std::string& text);

// Plays what the command line asks for and gives the exit code. `argv` is in UTF-8.
// `startedOnItsOwn`: the program has a console window of its own, which closes when it ends; on
// Windows, Explorer started it by a double-click or a file dropped onto it
// (windows_host/sandbox_host.c decides). It then writes the replay page and the picture when the
// command line names no output, and waits for Enter before it ends.
int RunProgram(int argc, char** argv, bool startedOnItsOwn);

} // namespace sandbox
