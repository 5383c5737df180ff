/*
 * Draws the bar by rewriting one line of standard error after a carriage return. Update is
 * throttled by nextDraw_: the first draw waits for the constructor's delay, and later ones come at
 * least kRedrawEvery apart. Finish, also run by the destructor, blanks exactly drawn_ characters
 * and turns show_ off, so nothing is drawn after it.
 */
#include "sandbox/common/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sandbox/common/standard_streams.h"

namespace sandbox {
namespace {

constexpr int kWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100); // a terminal need not see more

} // namespace

ProgressBar::ProgressBar(bool show, Clock::duration delay)
    : show_(show), start_(Clock::now()), nextDraw_(start_ + delay) {}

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
    // A NaN or infinite fraction draws as 0, and others are clamped. For example, 0.5 fills 15 of
    // the 30 places and shows 50%.
    const double done = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    const int filled = static_cast<int>(done * kWidth);
    const std::string bar =
        std::string(static_cast<std::size_t>(filled), '#') + std::string(kWidth - filled, '-');
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char line[128];
    const int length =
        std::snprintf(line, sizeof line, "veerbolt-sandbox: playing [%s] %3d%%  %.0f s",
                      bar.c_str(), static_cast<int>(done * 100.0), seconds);
    if (length <= 0) {
        return;
    }
    // Kept for Finish. If snprintf needed more than the buffer, only the part stored counts.
    drawn_ = std::min(static_cast<std::size_t>(length), sizeof line - 1);
    WriteText(StandardStream::Error, "\r" + std::string(line, drawn_));
}

void ProgressBar::Finish() {
    if (drawn_ > 0) {
        // Spaces over the bar: an escape sequence would show as garbage in an older console.
        WriteText(StandardStream::Error, "\r" + std::string(drawn_, ' ') + "\r");
        drawn_ = 0;
    }
    show_ = false;
}

} // namespace sandbox
