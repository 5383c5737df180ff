#include "sandbox/common/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <unistd.h>

namespace sandbox {
namespace {

constexpr int kWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100); // a terminal need not see more

} // namespace

bool IsTerminal(std::FILE* stream) {
    return stream != nullptr && isatty(fileno(stream)) == 1;
}

ProgressBar::ProgressBar(std::FILE* stream, bool show, Clock::duration delay)
    : stream_(stream), show_(show && stream != nullptr), start_(Clock::now()),
      nextDraw_(start_ + delay) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Update(double fraction) {
    if (!show_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now < nextDraw_) {
        return;
    }
    nextDraw_ = now + kRedrawEvery;
    const double done = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(done * kWidth);
    const std::string bar =
        std::string(static_cast<std::size_t>(filled), '#') + std::string(kWidth - filled, '-');
    const double seconds = std::chrono::duration<double>(now - start_).count();
    std::fprintf(stream_, "\rveerbolt-sandbox: playing [%s] %3d%%  %.0f s", bar.c_str(),
                 static_cast<int>(done * 100.0), seconds);
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressBar::Finish() {
    if (drawn_) {
        std::fprintf(stream_, "\r\033[K");
        std::fflush(stream_);
        drawn_ = false;
    }
    show_ = false;
}

} // namespace sandbox
