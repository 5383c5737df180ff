#pragma once
// The sandbox's command line: what it asks for, checked before anything is read or played, and
// the outputs that a start from Explorer asks for without one.

#include <optional>
#include <string>
#include <vector>

#include "sandbox/output_writing.h"

namespace sandbox {

struct Options {
    std::optional<std::string> scenarioPath; // none: the built-in scenario
    std::optional<std::string> pluginPath;   // none: the one beside the program
    bool printDefault = false;
    bool printSchema = false;
    bool quiet = false;
    PictureChoice picture;
    bool open = false;
    std::vector<Output> outputs; // in the order they are written
};

// The options, or the exit code when the command line ends the program (help, the version, an
// error, which it prints).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& options);

// Started from Explorer with nothing to write: the replay page and the picture of the scenario
// dropped onto the program, beside it, or of the built-in one, beside the program; then opened.
void AddDesktopOutputs(Options& options);

// The replay page written to a file, if any: the one that --open opens.
std::optional<std::string> PagePath(const Options& options);

} // namespace sandbox
