/*
 * Builds one shell line and runs it with std::system: change into the scratch folder, run the
 * optional setup, then exec the sandbox with each argument quoted, reading `input` and writing its
 * two outputs to hidden files there, which are then read back.
 */
#include "shell_run.h"

#include <sys/wait.h>

#include <cstdlib>

namespace sandbox_test {
ProgramRun RunInShell(const SandboxProcess& process, const std::string& setup,
                      const std::vector<std::string>& arguments, const std::string& input) {
    const fs::path out = process.Folder() / ".stdout";
    const fs::path err = process.Folder() / ".stderr";
    std::string command = "cd " + ShellQuoted(process.Folder().string()) + " && (";
    if (!setup.empty()) {
        command += setup + "; ";
    }
    command += "exec " + ShellQuoted(VEERBOLT_SANDBOX_PATH);
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    command += " <" + ShellQuoted(input) + " >" + ShellQuoted(out.string()) + " 2>" +
               ShellQuoted(err.string()) + ")";
    // Because of exec, the subshell becomes the sandbox, so the status is the program's own; a
    // death by signal fails WIFEXITED and gives -1.
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

} // namespace sandbox_test
