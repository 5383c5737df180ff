// The entry of a test program built as a DLL (the Windows build): game_host.exe loads the DLL and
// calls this in place of main.

#include <gmock/gmock.h>

#include "sim/game.h"

extern "C" __declspec(dllexport) int RunSimulatedGame(int argc, char** argv) {
    // The game's image is in place before any plug-in code can reach into it, as in the game.
    sim::Game::Instance();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
