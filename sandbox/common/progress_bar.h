#pragma once
// A progress bar for long runs, on one line of a terminal: nothing for a run that ends within the
// delay, nothing when the stream is not a terminal (a pipe, a file, a test), and the line cleared
// at the end so that what follows starts clean.

#include <chrono>
#include <cstdio>

namespace sandbox {

// True when `stream` is a terminal.
bool IsTerminal(std::FILE* stream);

class ProgressBar {
public:
    using Clock = std::chrono::steady_clock;

    // Draws on `stream` only when `show`, and only once `delay` has passed.
    ProgressBar(std::FILE* stream, bool show, Clock::duration delay = std::chrono::seconds(1));
    ~ProgressBar(); // clears the line
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // How far the run has come, from 0 to 1; cheap enough for every update of the game.
    void Update(double fraction);
    // Clears the line, if one was drawn.
    void Finish();

private:
    std::FILE* stream_;
    bool show_;
    Clock::time_point start_;
    Clock::time_point nextDraw_;
    bool drawn_ = false;
};

} // namespace sandbox
