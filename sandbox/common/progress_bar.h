#pragma once
// A progress bar for long runs, on one line of standard error: nothing for a run that ends within
// the delay, nothing when standard error is not a terminal (a pipe, a file, a test), and the line
// cleared at the end so that what follows starts clean. It uses no escape sequence, only carriage
// returns and spaces, which every terminal and the Windows console understand.

#include <chrono>
#include <cstddef>

namespace sandbox {

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    // Draws only when `show`, and only once `delay` has passed.
    explicit ProgressBar(bool show, Clock::duration delay = std::chrono::seconds(1));
    ~ProgressBar(); // clears the line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // How far the run has come, from 0 to 1; cheap enough for every step of the game.
    void Update(double fraction);
    // Clears the line, if one was drawn.
    void Finish();

private:
    bool show_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    std::size_t drawn_ = 0; // the length of the line drawn
};

} // namespace sandbox
