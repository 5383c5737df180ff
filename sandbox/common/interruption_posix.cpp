// Interruptions on POSIX: handlers for SIGINT, SIGTERM and SIGHUP that do only what is safe in a
// handler (unlink, a folder's entries read with getdents64, write), SIGPIPE and SIGXFSZ ignored.

#include "sandbox/common/interruption.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

#include "sandbox/common/temporary_slots.h"

namespace sandbox {
namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

TemporarySlots<char, 8, 4096> Temporaries;

// The plug-in's scratch folder holds a few folders inside each other and its log.
constexpr int kMaxFolderDepth = 16;

// True when the folder is gone.
bool RemoveFolderAt(int parent, const char* name, int depth) {
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        // Entries removed while the folder is read may hide others: read until none is left.
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(folder, 0, SEEK_SET);
            alignas(8) char buffer[4096];
            for (;;) {
                const long got = ::syscall(SYS_getdents64, folder, buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                for (long at = 0; at < got;) {
                    const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                    at += entry->d_reclen;
                    const char* entryName = entry->d_name;
                    if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0) {
                        continue;
                    }
                    if (entry->d_type == DT_DIR && depth < kMaxFolderDepth) {
                        removed |= RemoveFolderAt(folder, entryName, depth + 1);
                    } else {
                        removed |= ::unlinkat(folder, entryName, 0) == 0;
                    }
                }
            }
        }
        ::close(folder);
    }
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void Remove(const char* path, bool folder) {
    if (folder) {
        RemoveFolderAt(AT_FDCWD, path, 0);
    } else {
        ::unlink(path);
    }
}

void Say(const char* text) {
    for (std::size_t left = std::strlen(text); left > 0;) {
        const ssize_t done = ::write(STDERR_FILENO, text, left);
        if (done <= 0) {
            return;
        }
        text += done;
        left -= static_cast<std::size_t>(done);
    }
}

const char* StopMessage(int signal) {
    switch (signal) {
    case SIGINT:
        return "veerbolt-sandbox: stopped by SIGINT (interrupted); every file is whole or as it "
               "was\n";
    case SIGTERM:
        return "veerbolt-sandbox: stopped by SIGTERM; every file is whole or as it was\n";
    default:
        return "veerbolt-sandbox: stopped by SIGHUP (the terminal went away); every file is whole "
               "or as it was\n";
    }
}

void OnInterruption(int signal) {
    Temporaries.RemoveAll(Remove);
    Say(StopMessage(signal));
    // Ended by the signal itself, so that the shell sees what stopped the program.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

sigset_t InterruptionSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kInterruptions) {
        sigaddset(&set, signal);
    }
    return set;
}

} // namespace

void InstallInterruptionHandlers() {
    struct sigaction action {};
    action.sa_handler = OnInterruption;
    action.sa_mask = InterruptionSet(); // one at a time
    for (const int signal : kInterruptions) {
        // One the program was started to ignore (nohup, a background job) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
    // A write past the size limit, or into a pipe nobody reads, fails and is reported.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
}

bool Temporary::Make(bool folder, const std::function<std::optional<std::string>()>& make) {
    Forget();
    // No handler runs on this thread while its slot is being filled: the handler waits for it.
    const sigset_t interruptions = InterruptionSet();
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &interruptions, &previous);
    slot_ = Temporaries.Claim();
    bool made = false;
    if (slot_ != decltype(Temporaries)::kNone) {
        if (const std::optional<std::string> path = make()) {
            Temporaries.Hold(slot_, path->c_str(), folder);
            made = true;
        } else {
            Forget();
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return made;
}

void ReleaseTemporarySlot(int slot) {
    Temporaries.Release(slot);
}

} // namespace sandbox
