/*
 * Runs a helper program as a child process and waits for files it makes. Child starts the program
 * with posix_spawn inside its folder, with stdin from /dev/null, stdout to a given descriptor or
 * to the folder's .stdout, and stderr to .stderr. Wait reaps it once and keeps its status, and the
 * destructor calls Wait, so each Child blocks until its process ends. Out and Err read back the
 * captured files. WaitForName watches a folder with inotify for a new name that a predicate
 * accepts, until a timeout.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "sandbox_process.h"

extern char** environ;

namespace sandbox_test {

Child::Child(const ChildOptions& options) : folder_(options.folder) {
    // argv holds pointers into words' strings, so words must outlive the posix_spawn call. argv[0]
    // is also the file run, with no PATH search.
    std::vector<std::string> words = {options.program.string()};
    words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables(options.environment);
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable); // the earlier of two equal names counts
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // A negative descriptor means the output is captured in the folder's .stdout, which Out later
    // reads.
    if (options.standardOutput >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.standardOutput, STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (folder_ / ".stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (folder_ / ".stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Started as from a terminal, whatever the test's own run ignores (a background job ignores
    // SIGINT, and a program keeps a signal that it was started to ignore).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // posix_spawn returns its error code rather than setting errno, so the code is checked here.
    const int error = posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + words.front());
    }
}

Child::~Child() {
    Wait();
}

void Child::Signal(int signal) const {
    ::kill(pid_, signal);
}

int Child::Wait() {
    // Setting pid_ to -1 after the first reap makes later calls, including the destructor's,
    // return the kept status without waiting again.
    if (pid_ > 0) {
        ::waitpid(pid_, &status_, 0);
        pid_ = -1;
    }
    return status_;
}

std::string Child::Out() const {
    return ReadText(folder_ / ".stdout");
}

std::string Child::Err() const {
    return ReadText(folder_ / ".stderr");
}

std::string WaitForName(const fs::path& folder,
                        const std::function<bool(const std::string&)>& wanted,
                        std::chrono::milliseconds timeout) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    std::string found;
    // Watching first, then looking: a name made in between is seen either way.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (wanted(entry.path().filename().string())) {
            found = entry.path().filename().string();
        }
    }
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (found.empty() && std::chrono::steady_clock::now() < until) {
        pollfd ready{watch, POLLIN, 0};
        // A 10 ms poll keeps the deadline checked even when no event comes.
        if (::poll(&ready, 1, 10) <= 0) {
            continue;
        }
        // Big enough for one event with the longest file name.
        alignas(inotify_event) char buffer[sizeof(inotify_event) + NAME_MAX + 1];
        const ssize_t got = ::read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events without a name (len 0) are skipped.
            if (event->len > 0 && wanted(event->name)) {
                found = event->name;
                break;
            }
            // Events vary in length: a header followed by len bytes of padded name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    // Empty when no wanted name appeared before the timeout.
    return found;
}

} // namespace sandbox_test
