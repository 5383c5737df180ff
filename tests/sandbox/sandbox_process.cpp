/*
 * Runs the sandbox program, or another tool, inside a temporary folder that each SandboxProcess
 * owns. The constructor makes the folder, Write puts scenario files in it, and Start, StartInShell
 * and StartTool all go through Run. Run builds one shell command, sends the program's output to
 * two hidden files in the folder and reads them back. The destructor deletes the folder and
 * everything in it.
 */
#include "sandbox_process.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sandbox_test {
// Each quote inside the text closes the quoted run, adds an escaped quote and reopens the run, so
// it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

SandboxProcess::SandboxProcess() {
    // mkdtemp replaces the trailing six X characters in place, which is why the pattern is a
    // mutable string.
    std::string pattern = (fs::temp_directory_path() / "veerbolt-sandbox-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    folder_ = pattern;
}

SandboxProcess::~SandboxProcess() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

fs::path SandboxProcess::Write(const std::string& name, const std::string& text) const {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

ProgramRun SandboxProcess::Start(const std::vector<std::string>& arguments) const {
    return Run("", VEERBOLT_SANDBOX_PATH, arguments, nullptr);
}

ProgramRun SandboxProcess::StartInShell(const std::string& setup,
                                        const std::vector<std::string>& arguments,
                                        const std::string& input) const {
    return Run(setup, VEERBOLT_SANDBOX_PATH, arguments, &input);
}

ProgramRun SandboxProcess::StartTool(const std::string& program,
                                     const std::vector<std::string>& arguments) const {
    return Run("", program, arguments, nullptr);
}

ProgramRun SandboxProcess::Run(const std::string& setup, const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string* input) const {
    const fs::path out = folder_ / ".stdout";
    const fs::path err = folder_ / ".stderr";
    // Setup runs in the same subshell as the program, so what it sets reaches the program. Exec
    // then replaces that subshell, so the exit status is the program's own.
    std::string command = "cd " + ShellQuoted(folder_.string()) + " && (";
    if (!setup.empty()) {
        command += setup + "; ";
    }
    command += "exec " + ShellQuoted(program);
    for (const std::string& argument : arguments) {
        command += " " + ShellQuoted(argument);
    }
    if (input != nullptr) {
        // Input names a file, not text. After the cd, that name is found relative to the folder.
        command += " <" + ShellQuoted(*input);
    }
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string()) + ")";

    const int status = std::system(command.c_str());
    ProgramRun run;
    // A run that did not exit normally, such as one ended by a signal, reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    return run;
}

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace sandbox_test
