#pragma once
// Runs veerbolt-sandbox through the shell, for what a plain start can't set up: standard input
// from a file or a device, or a shell line before the program (a limit on file sizes).

#include <string>
#include <vector>

#include "sandbox_process.h"

namespace sandbox_test {

// `setup` runs in the scratch folder before the program (may be empty); `input` is the file that
// becomes its standard input.
ProgramRun RunInShell(const SandboxProcess& process, const std::string& setup,
                      const std::vector<std::string>& arguments, const std::string& input);

} // namespace sandbox_test
