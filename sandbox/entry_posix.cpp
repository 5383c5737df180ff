// The program's entry on POSIX: the command line is already bytes, taken as UTF-8, and a terminal
// or a script starts the program, never a window of its own that closes when it ends.

#include "sandbox/program.h"

int main(int argc, char** argv) {
    return sandbox::RunProgram(argc, argv, /*startedOnItsOwn=*/false);
}
