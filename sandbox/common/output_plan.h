#pragma once
// Checks the outputs asked for before anything is played: no empty file name, no output that is an
// input (the scenario, a module the game loads) or the file behind standard output or standard
// error, no two outputs that are one file (compared by file identity, file_identity.h), and no
// symbolic link that leads nowhere (replacing it would put a file where the link was). "-" is
// standard output, for one output at most. A problem is an OutputError whose text says which
// options.

#include <stdexcept>
#include <string>
#include <vector>

namespace sandbox {

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputFile {
    std::string what; // "the scenario"
    std::string path; // "-": standard input
};

struct OutputRequest {
    std::string option; // "--svg"
    std::string path;   // "-": standard output
};

void CheckOutputs(const std::vector<InputFile>& inputs, const std::vector<OutputRequest>& outputs);

} // namespace sandbox
