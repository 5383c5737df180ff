/* The game executable of the simulated game under Windows. Its own image holds the game image: a
 * zero-filled array in .bss, so that GetModuleHandleA(NULL) plus every game offset lands inside
 * it. Everything else (the simulation, the host double, the tests) lives in the DLL named on the
 * command line, because a C++ program's own code and run-time would push .bss past the lowest
 * game offset. Usage: game_host <dll> [arguments for the DLL...]; the exit code is the DLL's. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#define GAME_IMAGE_ARRAY_SIZE 0x3000000u
/* The game offsets the plug-in reaches: the lowest one, and the end of the 8-byte global at the
 * highest one. */
#define LOWEST_GAME_OFFSET 0x132A20u
#define GAME_OFFSETS_END (0x2F4DEF8u + 8u)

static unsigned char GameImage[GAME_IMAGE_ARRAY_SIZE];

/* How the simulation finds the array: GetProcAddress on the main module. */
__declspec(dllexport) unsigned char* SimulatedGameImage(size_t* size) {
    *size = sizeof GameImage;
    return GameImage;
}

typedef int (*RunSimulatedGameFn)(int argc, char** argv);

int main(int argc, char** argv) {
    const unsigned char* base = (const unsigned char*)GetModuleHandleA(NULL);
    HMODULE program;
    RunSimulatedGameFn run;

    if (GameImage > base + LOWEST_GAME_OFFSET ||
        GameImage + sizeof GameImage < base + GAME_OFFSETS_END) {
        fprintf(stderr,
                "game_host: the game image array [+0x%llX, +0x%llX) does not cover the game "
                "offsets [+0x%X, +0x%X); keep this program tiny\n",
                (unsigned long long)(GameImage - base),
                (unsigned long long)(GameImage + sizeof GameImage - base), LOWEST_GAME_OFFSET,
                GAME_OFFSETS_END);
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
