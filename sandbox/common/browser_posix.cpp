// Opening a page on POSIX: xdg-open, started with posix_spawnp and the page's absolute path as its
// one argument. It usually hands the page to a running browser and ends at once; its failure
// (no browser) is reported when it ends within a few seconds, and it is not waited for longer.

#include "sandbox/common/browser.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "sandbox/common/utf8_path.h"

extern char** environ;

namespace sandbox {
namespace {

constexpr auto kWaitAtMost = std::chrono::seconds(3);

} // namespace

std::optional<std::string> OpenInBrowser(const std::string& path) {
    std::error_code ignored;
    // Absolute, so that no page name can be read as an option.
    std::string page = Utf8Of(std::filesystem::absolute(PathOf(path), ignored));
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), page.data(), nullptr};

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // This program ignores SIGPIPE; the browser's helpers should not inherit that.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // Its own output would land in the middle of the report.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t child = 0;
    const int error =
        posix_spawnp(&child, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return "there is no xdg-open to start a browser with (" +
               std::string(std::strerror(error)) + ")";
    }
    const auto until = std::chrono::steady_clock::now() + kWaitAtMost;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                return std::nullopt;
            }
            return "xdg-open found no browser to open it with";
        }
        if (ended < 0) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt; // still starting the browser: it goes on without us
}

} // namespace sandbox
