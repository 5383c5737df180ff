// The program's entry on POSIX: the command line is already bytes, taken as UTF-8.

#include "sandbox/program.h"

int main(int argc, char** argv) {
    return sandbox::RunProgram(argc, argv);
}
