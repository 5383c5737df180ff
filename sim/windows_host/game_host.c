/* The game executable of the simulated game under Windows. Its own image holds the game image: a
 * zero-filled array in .bss, so that GetModuleHandleA(NULL) plus every game offset lands inside
 * it. Everything else (the simulation, the host double, the tests) lives in the DLL named on the
 * command line, because a C++ program's own code and run-time would push .bss past the lowest
 * game offset. Usage: game_host <dll> [arguments for the DLL...]; the exit code is the DLL's. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#include "sim/image_symbol_table.h"

/* Every symbol's offset, from the simulation's table; the rest of a row is not read here. Every
 * symbol ends below SIM_IMAGE_SIZE (the simulation checks it when built), and the array, which
 * starts past the base, ends past base + SIM_IMAGE_SIZE: it covers them all once it starts at or
 * below the page of the lowest offset, where the simulation begins to fill whole pages. */
#define FUNCTION_OFFSET(fn, name, offset, ...) offset,
#define DATA_OFFSET(name, offset, ...) offset,
static const unsigned long GameOffsets[] = {SIM_IMAGE_SYMBOLS(FUNCTION_OFFSET, DATA_OFFSET)};

static unsigned char GameImage[SIM_IMAGE_SIZE];

/* How the simulation finds the array: GetProcAddress on the main module. */
__declspec(dllexport) unsigned char* SimulatedGameImage(size_t* size) {
    *size = sizeof GameImage;
    return GameImage;
}

typedef int (*RunSimulatedGameFn)(int argc, char** argv);

int main(int argc, char** argv) {
    const unsigned char* base = (const unsigned char*)GetModuleHandleA(NULL);
    unsigned long lowestPage = SIM_IMAGE_SIZE;
    size_t i;
    HMODULE program;
    RunSimulatedGameFn run;

    for (i = 0; i < sizeof GameOffsets / sizeof GameOffsets[0]; ++i) {
        if (GameOffsets[i] < lowestPage) {
            lowestPage = GameOffsets[i] & ~0xFFFul;
        }
    }
    if (GameImage > base + lowestPage) {
        fprintf(stderr,
                "game_host: the game image array [+0x%llX, +0x%llX) does not cover the game "
                "offsets [+0x%lX, +0x%X); keep this program tiny\n",
                (unsigned long long)(GameImage - base),
                (unsigned long long)(GameImage + sizeof GameImage - base), lowestPage,
                SIM_IMAGE_SIZE);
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
