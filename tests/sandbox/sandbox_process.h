#pragma once
// Runs veerbolt-sandbox as a user does, in a scratch folder of the test's own, and keeps what it
// printed, what it wrote and how it ended.

#include <filesystem>
#include <string>
#include <vector>

namespace sandbox_test {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
};

class SandboxProcess {
public:
    SandboxProcess();  // a fresh scratch folder
    ~SandboxProcess(); // removes it

    const fs::path& Folder() const { return folder_; }
    // Writes a file into the scratch folder and returns its path.
    fs::path Write(const std::string& name, const std::string& text) const;
    // Runs the program with these arguments (not through a shell's word splitting).
    ProgramRun Start(const std::vector<std::string>& arguments) const;
    // The same, for what a plain start can't set up: `setup` is a shell line run in the scratch
    // folder before the program (may be empty), and `input` the file that becomes its standard
    // input.
    ProgramRun StartInShell(const std::string& setup, const std::vector<std::string>& arguments,
                            const std::string& input) const;
    // Runs another program in the scratch folder, such as a tool that checks what the sandbox
    // wrote.
    ProgramRun StartTool(const std::string& program,
                         const std::vector<std::string>& arguments) const;

private:
    ProgramRun Run(const std::string& setup, const std::string& program,
                   const std::vector<std::string>& arguments, const std::string* input) const;

    fs::path folder_;
};

// The file's bytes; empty when it can't be read.
std::string ReadText(const fs::path& path);

// The text as one word of the shell, whatever it holds.
std::string ShellQuoted(const std::string& text);

} // namespace sandbox_test
