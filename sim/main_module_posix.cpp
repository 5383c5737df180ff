// How the plug-in finds the game image in a POSIX process: it asks for its main module through this
// export, and the simulated game answers with its image, created on the first call (which may come
// from static initialisation). Under Windows the image lies inside the host executable itself.

#include "sim/game.h"

extern "C" __attribute__((visibility("default"))) void* SimulatedMainModule() {
    return reinterpret_cast<void*>(sim::Game::Instance().ImageBase());
}
