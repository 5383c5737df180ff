#pragma once
// The sandbox program, the same on every system (main.cpp).

namespace sandbox {

// Plays what the command line asks for and gives the exit code. `argv` is in UTF-8.
int RunProgram(int argc, char** argv);

} // namespace sandbox
