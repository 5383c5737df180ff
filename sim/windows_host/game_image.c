/* The game executable's image under Windows: a zero-filled array in .bss, so that
 * GetModuleHandleA(NULL) plus every game offset lands inside it. The simulation, the host double
 * and everything else live in a DLL that the executable loads, because a C++ program's own code
 * and run-time would push .bss past the lowest game offset. */

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stdio.h>

#include "sim/image_symbol_table.h"
#include "sim/windows_host/game_image.h"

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

int CheckGameImage(const char* program) {
    const unsigned char* base = (const unsigned char*)GetModuleHandleA(NULL);
    unsigned long lowestPage = SIM_IMAGE_SIZE;
    size_t i;

    for (i = 0; i < sizeof GameOffsets / sizeof GameOffsets[0]; ++i) {
        if (GameOffsets[i] < lowestPage) {
            lowestPage = GameOffsets[i] & ~0xFFFul;
        }
    }
    if (GameImage > base + lowestPage) {
        fprintf(stderr,
                "%s: the game image array [+0x%llX, +0x%llX) does not cover the game offsets "
                "[+0x%lX, +0x%X); keep this program tiny\n",
                program, (unsigned long long)(GameImage - base),
                (unsigned long long)(GameImage + sizeof GameImage - base), lowestPage,
                SIM_IMAGE_SIZE);
        return 1;
    }
    return 0;
}
