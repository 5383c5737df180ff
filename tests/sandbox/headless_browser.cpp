/*
 * Drives a headless chromium through a shell line built by Command. It is run either once per
 * call, with DumpDom and Screenshot starting it through std::system and reading the file it wrote,
 * or kept open over a DevTools pipe, with ScreenshotsAfter spawning it, opening the page and
 * asking for screenshots on a wall-clock schedule. The constructor makes the profile folder and a
 * short temporary folder, which the destructor removes; every command shares them. DevTools
 * matches answers to commands by a rising id and keeps unread bytes between calls.
 */
#include "headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "sandbox_process.h"

// The process's environment, passed to posix_spawn so that the shell and the browser inherit it.
extern char** environ;

namespace sandbox_test {
namespace {

// The page's script and its timers get five seconds, which pass as soon as nothing is left to do.
const std::string kVirtualTime = "--virtual-time-budget=5000";

// Collects 6 bits per character and emits a byte each time 8 or more have gathered. For "TWE=", T,
// W and E give 010011 010110 000100, which yields the bytes 0x4D and 0x61; the 2 leftover bits and
// the '=' are dropped. Bits shifted out of the top of `bits` are never needed, because each byte
// comes from its lowest bits.
std::string Base64Decoded(const std::string& text) {
    std::string bytes;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        // strchr would match a NUL against the string's terminator, so a NUL is skipped like '='
        // or a line break.
        const char* at = c == '\0' ? nullptr : std::strchr(digits, c);
        if (at == nullptr) {
            continue; // padding
        }
        bits = (bits << 6) | static_cast<unsigned>(at - digits);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

// The browser's DevTools on a pipe: commands to its descriptor 3, answers and events from its 4,
// each a JSON text ended by a NUL.
class DevTools {
public:
    DevTools(int commands, int answers) : commands_(commands), answers_(answers) {}

    // The command's result; null when the browser gave none within a minute.
    nlohmann::json Call(const std::string& method, const nlohmann::json& params,
                        const std::string& session = "") {
        // Each call takes the next id, starting at 1, and only the answer carrying it ends the
        // wait.
        nlohmann::json command = {{"id", ++id_}, {"method", method}, {"params", params}};
        if (!session.empty()) {
            command["sessionId"] = session;
        }
        const std::string text = command.dump() + std::string(1, '\0');
        if (write(commands_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return nullptr;
        }
        for (;;) {
            // Whole messages already buffered are handled before reading more, since one read may
            // bring several of them or only part of one.
            const std::size_t end = buffer_.find('\0');
            if (end != std::string::npos) {
                const nlohmann::json message =
                    nlohmann::json::parse(buffer_.substr(0, end), nullptr, false);
                buffer_.erase(0, end + 1);
                // Events carry no id, so value() gives 0 for them, which no command's id equals.
                if (message.is_object() && message.value("id", 0) == id_) {
                    // An error answer has no "result" and so comes back null, like a timeout.
                    return message.contains("result") ? message["result"] : nullptr;
                }
                continue; // an event, or another command's answer
            }
            pollfd ready{answers_, POLLIN, 0};
            char chunk[1 << 16];
            // A timeout after 60 s, an end of file once the browser has exited, or a read error
            // all end the call with null.
            const ssize_t got =
                poll(&ready, 1, 60000) == 1 ? read(answers_, chunk, sizeof chunk) : 0;
            if (got <= 0) {
                return nullptr;
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    int commands_, answers_;
    int id_ = 0;
    std::string buffer_;
};

// A descriptor out of the way of 0 to 4, closed in a started program unless handed to it.
int Aside(int fd) {
    // The copy is the lowest free descriptor from 10 up, with close-on-exec set. The spawned shell
    // therefore gets these pipe ends only through the dup2 actions, which clear that flag, and no
    // end can sit on 3 or 4 where a dup2 would overwrite it.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 10);
    close(fd);
    return moved;
}

} // namespace

HeadlessBrowser::HeadlessBrowser(std::filesystem::path scratch) : scratch_(std::move(scratch)) {
    // If mkdtemp fails, temporary_ stays empty and the destructor has nothing to remove.
    std::filesystem::create_directories(scratch_ / "profile");
    std::string pattern = "/tmp/veerbolt-chromium-XXXXXX";
    // mkdtemp writes its random suffix into `pattern` itself, so it needs the string's writable
    // buffer.
    if (mkdtemp(pattern.data()) != nullptr) {
        temporary_ = pattern;
    }
}

HeadlessBrowser::~HeadlessBrowser() {
    // Errors are ignored so that removal cannot throw from the destructor.
    std::error_code ignored;
    if (!temporary_.empty()) {
        std::filesystem::remove_all(temporary_, ignored);
    }
}

// Only these two fixed paths are checked; PATH is not searched.
std::optional<std::string> HeadlessBrowser::Find() {
    for (const char* path : {"/usr/bin/chromium", "/usr/local/bin/chromium"}) {
        if (std::filesystem::exists(path)) {
            return std::string(path);
        }
    }
    return std::nullopt;
}

std::string HeadlessBrowser::Command(const std::string& switches, const std::string& url) const {
    // The browser runs under timeout 60, which stops it after a minute, so the std::system and
    // waitpid calls that wait for it always return.
    const std::string home = scratch_.string();
    // HOME inside the scratch folder, TMPDIR in the short folder of its own. The switches keep
    // it from reaching out (updates, sync, first-run pages).
    return "cd " + ShellQuoted(home) + " && HOME=" + ShellQuoted(home) +
           " TMPDIR=" + ShellQuoted(temporary_.string()) + " XDG_CONFIG_HOME=" + ShellQuoted(home) +
           " XDG_CACHE_HOME=" + ShellQuoted(home) + " timeout 60 " + ShellQuoted(*Find()) +
           " --headless=new --no-sandbox --disable-gpu --disable-background-networking"
           " --disable-component-update --disable-sync --no-first-run --no-default-browser-check"
           " --hide-scrollbars --window-size=1280,800 --user-data-dir=" +
           ShellQuoted((scratch_ / "profile").string()) + " " + switches + " " + ShellQuoted(url);
}

std::string HeadlessBrowser::DumpDom(const std::string& url) const {
    const std::filesystem::path dom = scratch_ / "dom.html";
    // An earlier dom.html is removed first, so a run that writes nothing cannot pass off the
    // previous page's DOM.
    std::filesystem::remove(dom);
    const std::string command = Command(kVirtualTime + " --dump-dom", url) + " >" +
                                ShellQuoted(dom.string()) + " 2>/dev/null";
    // Any nonzero status, including timeout's 124, gives an empty string.
    if (std::system(command.c_str()) != 0) {
        return "";
    }
    return ReadText(dom);
}

bool HeadlessBrowser::Screenshot(const std::string& url, const std::filesystem::path& png) const {
    // Removing the old file first makes the exists check below mean that this run wrote it.
    std::filesystem::remove(png);
    const std::string command =
        Command(kVirtualTime + " --screenshot=" + ShellQuoted(png.string()), url) +
        " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(png);
}

bool HeadlessBrowser::ScreenshotsAfter(
    const std::string& url,
    const std::vector<std::pair<double, std::filesystem::path>>& shots) const {
    // commands carries text from the test to the browser and answers carries it back; all four
    // ends are moved to 10 and up before the spawn.
    int commands[2], answers[2];
    if (pipe(commands) != 0 || pipe(answers) != 0) {
        return false;
    }
    for (int* fd : {&commands[0], &commands[1], &answers[0], &answers[1]}) {
        *fd = Aside(*fd);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The shell receives the command pipe's read end as 3 and the answer pipe's write end as 4,
    // and chromium inherits both from it under --remote-debugging-pipe.
    posix_spawn_file_actions_adddup2(&actions, commands[0], 3);
    posix_spawn_file_actions_adddup2(&actions, answers[1], 4);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The browser starts on about:blank and the page is opened later by Page.navigate, so the
    // shots' clock starts when the page is asked for, not when the browser starts up.
    std::string command = Command("--remote-debugging-pipe", "about:blank");
    std::vector<char*> argv = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                               command.data(), nullptr};
    pid_t browser = -1;
    const bool started =
        posix_spawn(&browser, "/bin/sh", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the browser's ends, so once the browser exits, reading answers[0] sees end
    // of file instead of waiting out the poll.
    close(commands[0]);
    close(answers[1]);
    bool taken = started;
    if (started) {
        DevTools tools(commands[1], answers[0]);
        // With flatten, the session's page commands travel on the same pipe, tagged with the
        // sessionId that Call adds.
        const nlohmann::json target = tools.Call("Target.createTarget", {{"url", "about:blank"}});
        const nlohmann::json attached =
            target.is_null() ? nullptr
                             : tools.Call("Target.attachToTarget",
                                          {{"targetId", target["targetId"]}, {"flatten", true}});
        const std::string session = attached.is_null() ? "" : attached.value("sessionId", "");
        // taken is true only if a session was attached and the navigation was answered; otherwise
        // the loop below takes no shots.
        taken = !session.empty() && !tools.Call("Page.navigate", {{"url", url}}, session).is_null();
        const auto opened = std::chrono::steady_clock::now();
        for (const auto& [seconds, png] : shots) {
            if (!taken) {
                break;
            }
            // Each shot waits for its offset from `opened`, which is taken once Page.navigate has
            // answered; a moment that has already passed gives no wait at all.
            std::this_thread::sleep_until(opened + std::chrono::duration<double>(seconds));
            const nlohmann::json shot =
                tools.Call("Page.captureScreenshot", {{"format", "png"}}, session);
            taken = !shot.is_null();
            if (taken) {
                // The image comes as base64 in "data" and is written out as raw PNG bytes.
                std::ofstream(png, std::ios::binary) << Base64Decoded(shot["data"]);
            }
        }
        // The browser is asked to close whether or not the shots were taken, and its answer is not
        // checked.
        tools.Call("Browser.close", nlohmann::json::object());
    }
    close(commands[1]);
    close(answers[0]);
    if (started) {
        int status = 0;
        // Reaps the shell, which ends when chromium does, or after timeout's minute.
        waitpid(browser, &status, 0);
    }
    return taken;
}

std::string FileUrl(const std::filesystem::path& file, const std::string& fragment) {
    // std::filesystem::absolute does not percent-encode, so the path and the fragment go into the
    // URL exactly as they are.
    return "file://" + std::filesystem::absolute(file).string() + fragment;
}

} // namespace sandbox_test
