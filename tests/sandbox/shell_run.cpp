#include "shell_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace sandbox_test {
namespace {

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

ProgramRun RunInShell(const SandboxProcess& process, const std::string& setup,
                      const std::vector<std::string>& arguments, const std::string& input) {
    const fs::path out = process.Folder() / ".stdout";
    const fs::path err = process.Folder() / ".stderr";
    std::string command = "cd " + Quoted(process.Folder().string()) + " && (";
    if (!setup.empty()) {
        command += setup + "; ";
    }
    command += "exec " + Quoted(VEERBOLT_SANDBOX_PATH);
    for (const std::string& argument : arguments) {
        command += " " + Quoted(argument);
    }
    command +=
        " <" + Quoted(input) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string()) + ")";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

} // namespace sandbox_test
