#pragma once
// Debian's chromium, headless, as the replay page's tests drive it: a page opened at a moment,
// its DOM as the script left it, or a screenshot; or screenshots taken as the wall clock runs. Its
// profile and the files it writes stay in a folder of the caller's (inside the build tree); nothing
// is fetched from the network. Only its temporary folder is a short one under /tmp, removed
// afterwards: the browser puts a socket there, and a socket's path may not be longer than 107
// bytes, which a build tree's may be.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sandbox_test {

class HeadlessBrowser {
public:
    // `scratch`: a folder for the profile and the files the browser writes.
    explicit HeadlessBrowser(std::filesystem::path scratch);
    ~HeadlessBrowser();
    HeadlessBrowser(const HeadlessBrowser&) = delete;
    HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

    // The browser's path, or nothing when it is not installed.
    static std::optional<std::string> Find();

    // The page's DOM after its script ran (5 s of virtual time); empty when the browser failed.
    std::string DumpDom(const std::string& url) const;
    // A 1280x800 screenshot of the page; false when the browser wrote none.
    bool Screenshot(const std::string& url, const std::filesystem::path& png) const;
    // 1280x800 screenshots of the page, each so many seconds of real time after it was opened,
    // in order: for what runs on the wall clock, as an image's animation does, which the virtual
    // time of the two above does not move. False when one could not be taken.
    bool ScreenshotsAfter(const std::string& url,
                          const std::vector<std::pair<double, std::filesystem::path>>& shots) const;

private:
    std::string Command(const std::string& switches, const std::string& url) const;

    std::filesystem::path scratch_;
    std::filesystem::path temporary_;
};

// file:///... for a file, with `fragment` appended ("#t=1.25").
std::string FileUrl(const std::filesystem::path& file, const std::string& fragment);

} // namespace sandbox_test
