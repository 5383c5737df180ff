#pragma once
// Makes the plug-in module ready for the host double: checks with a trial load that it loads,
// exports the host's two entry points and unloads again (the host double stops the process on a
// module it can't use), and gives it a documents folder of its own for the run, so that its log
// file lands in a scratch folder and not in the user's documents.

#include <optional>
#include <stdexcept>
#include <string>

namespace sandbox {

class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginSession {
public:
    // Throws PluginError when the module is missing or is no plug-in.
    explicit PluginSession(const std::string& path);
    ~PluginSession(); // gives HOME back, removes the scratch folder
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    // The path to hand to the host double.
    const std::string& ModulePath() const { return path_; }

private:
    void Release();

    std::string path_;
    std::string scratch_;
    std::optional<std::string> savedHome_;
};

} // namespace sandbox
