/* The game image of the simulated game under Windows, held by the executable that hosts the
 * simulation: game_host.exe for the tests, veerbolt-sandbox.exe for the sandbox. See game_image.c.
 */
#ifndef VEERBOLT_SIM_WINDOWS_HOST_GAME_IMAGE_H
#define VEERBOLT_SIM_WINDOWS_HOST_GAME_IMAGE_H

/* Zero when the image array covers every game offset; else writes why to standard error, naming
 * `program`, and returns non-zero: the executable has grown too large to hold the image. */
int CheckGameImage(const char* program);

#endif
