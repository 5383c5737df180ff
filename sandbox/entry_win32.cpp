// The program's entry on Windows, which veerbolt-sandbox.exe calls once it holds the game image
// (windows_host/sandbox_host.c), saying whether Explorer started the program. The command line is
// read as Windows keeps it, in UTF-16, so that every file name arrives whole whatever the ANSI
// code page, and handed on in UTF-8.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "sandbox/common/wide_text_win32.h"
#include "sandbox/program.h"
#include "sim/game.h"

extern "C" __declspec(dllexport) int RunSandbox(int startedFromExplorer) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        arguments.push_back(sandbox::Utf8(wide[i]));
    }
    LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The game's image is in place before any plug-in code can reach into it, as in the game.
    sim::Game::Instance();
    return sandbox::RunProgram(static_cast<int>(arguments.size()), argv.data(),
                               startedFromExplorer != 0);
}
