#include "headless_browser.h"

#include <cstdlib>
#include <system_error>

#include "sandbox_process.h"

namespace sandbox_test {

HeadlessBrowser::HeadlessBrowser(std::filesystem::path scratch) : scratch_(std::move(scratch)) {
    std::filesystem::create_directories(scratch_ / "profile");
    std::string pattern = "/tmp/veerbolt-chromium-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
        temporary_ = pattern;
    }
}

HeadlessBrowser::~HeadlessBrowser() {
    std::error_code ignored;
    if (!temporary_.empty()) {
        std::filesystem::remove_all(temporary_, ignored);
    }
}

std::optional<std::string> HeadlessBrowser::Find() {
    for (const char* path : {"/usr/bin/chromium", "/usr/local/bin/chromium"}) {
        if (std::filesystem::exists(path)) {
            return std::string(path);
        }
    }
    return std::nullopt;
}

std::string HeadlessBrowser::Command(const std::string& action, const std::string& url) const {
    const std::string home = scratch_.string();
    // HOME inside the scratch folder, TMPDIR in the short folder of its own. The switches keep
    // it from reaching out (updates, sync, first-run pages).
    return "cd " + ShellQuoted(home) + " && HOME=" + ShellQuoted(home) +
           " TMPDIR=" + ShellQuoted(temporary_.string()) + " XDG_CONFIG_HOME=" + ShellQuoted(home) +
           " XDG_CACHE_HOME=" + ShellQuoted(home) + " timeout 60 " + ShellQuoted(*Find()) +
           " --headless=new --no-sandbox --disable-gpu --disable-background-networking"
           " --disable-component-update --disable-sync --no-first-run --no-default-browser-check"
           " --hide-scrollbars --window-size=1280,800 --virtual-time-budget=5000"
           " --user-data-dir=" +
           ShellQuoted((scratch_ / "profile").string()) + " " + action + " " + ShellQuoted(url);
}

std::string HeadlessBrowser::DumpDom(const std::string& url) const {
    const std::filesystem::path dom = scratch_ / "dom.html";
    std::filesystem::remove(dom);
    const std::string command =
        Command("--dump-dom", url) + " >" + ShellQuoted(dom.string()) + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return "";
    }
    return ReadText(dom);
}

bool HeadlessBrowser::Screenshot(const std::string& url, const std::filesystem::path& png) const {
    std::filesystem::remove(png);
    const std::string command =
        Command("--screenshot=" + ShellQuoted(png.string()), url) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(png);
}

std::string FileUrl(const std::filesystem::path& file, const std::string& fragment) {
    return "file://" + std::filesystem::absolute(file).string() + fragment;
}

} // namespace sandbox_test
