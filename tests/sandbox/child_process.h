#pragma once
// The sandbox started as a child of the test, for what a shell line can't do: stopping it at a
// chosen moment, a standard output whose reader is gone, a copy of the program elsewhere.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sandbox_test {

namespace fs = std::filesystem;

struct ChildOptions {
    fs::path program = VEERBOLT_SANDBOX_PATH;
    std::vector<std::string> arguments;   // after the program's name
    fs::path folder;                      // where it runs
    std::vector<std::string> environment; // "NAME=value", added to the test's own
    int standardOutput = -1;              // a descriptor to give it; -1: folder/.stdout
};

class Child {
public:
    explicit Child(const ChildOptions& options);
    ~Child(); // waits for it if it is still there
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void Signal(int signal) const;
    // The wait status (WIFEXITED, WTERMSIG...).
    int Wait();
    std::string Out() const;
    std::string Err() const;

private:
    pid_t pid_ = -1;
    int status_ = -1;
    fs::path folder_;
};

// Waits until a name for which `wanted` is true appears in `folder` (made or renamed there), at
// most `timeout`; returns it, or nothing.
std::string WaitForName(const fs::path& folder,
                        const std::function<bool(const std::string&)>& wanted,
                        std::chrono::milliseconds timeout);

} // namespace sandbox_test
