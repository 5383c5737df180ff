// The entry of a test program built as a DLL (the Windows build): game_host.exe loads the DLL and
// calls this in place of main.

#include <gmock/gmock.h>

extern "C" __declspec(dllexport) int RunSimulatedGame(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
