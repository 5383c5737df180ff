/* The game executable of the simulated game under Windows, for the tests. Its own image holds the
 * game image (game_image.c); the simulation, the host double and the tests live in the DLL named
 * on the command line. Usage: game_host <dll> [arguments for the DLL...]; the exit code is the
 * DLL's. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#include "sim/windows_host/game_image.h"

typedef int (*RunSimulatedGameFn)(int argc, char** argv);

int main(int argc, char** argv) {
    HMODULE program;
    RunSimulatedGameFn run;

    if (CheckGameImage("game_host") != 0) {
        return 3;
    }
    if (argc < 2) {
        fprintf(stderr, "usage: game_host <program.dll> [arguments...]\n");
        return 2;
    }
    program = LoadLibraryA(argv[1]);
    if (program == NULL) {
        fprintf(stderr, "game_host: LoadLibraryA(%s) failed, error %lu\n", argv[1], GetLastError());
        return 2;
    }
    run = (RunSimulatedGameFn)(void (*)(void))GetProcAddress(program, "RunSimulatedGame");
    if (run == NULL) {
        fprintf(stderr, "game_host: %s exports no RunSimulatedGame\n", argv[1]);
        return 2;
    }
    /* The DLL sees itself as the program: its path is its argv[0]. */
    return run(argc - 1, argv + 1);
}
