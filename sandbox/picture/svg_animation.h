#pragma once
// The animated picture's moving part: the scene's figures of a moment (figures.h), each followed
// through game time (figure_tracks.h) and written as SMIL animation to be drawn over the still
// picture, which hides while it plays. Presentation attributes and <set>, <animate> and
// <animateMotion> only: no script, no style sheet or style attribute, nothing from outside, so
// that it plays as an image (<img>, Markdown's ![]()), through an image proxy, in a page whose
// content security policy allows images alone. It plays once; the still picture is its last
// frame, and what a viewer that does not animate shows.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/picture/figure_tracks.h"
#include "sandbox/picture/scene.h"

namespace sandbox {

// The most an animated picture may take: an image for a page or a post, not a data file. The
// built-in scenario's takes some 100 kB.
inline constexpr std::size_t kMostAnimatedBytes = 2 * 1024 * 1024;

// The animated picture of a scenario would take more than kMostAnimatedBytes.
class AnimationTooLarge : public std::runtime_error {
public:
    AnimationTooLarge();
};

class SvgAnimation {
public:
    explicit SvgAnimation(const Scene& scene);

    // How long it plays: the scenario's game time, at game speed up to kAtGameSpeed seconds; a
    // longer scenario is played faster, in that time.
    static constexpr double kAtGameSpeed = 12.0;
    double Seconds() const { return seconds_; }
    // The moments of game time its clock shows, from 0: round seconds, about one a second of play.
    std::vector<double> Clock() const;

    // Children of an element: shown only while it plays (from its start, `display="none"`
    // otherwise), or hidden then.
    std::string WhilePlaying(bool shown) const;
    // Shown from `from` until `until` of game time while it plays.
    std::string During(double from, double until) const;
    // A text painted `fill` until `time` of game time, its own ink from then on.
    std::string FillUntil(double time, std::string_view fill) const;

    // The moving marks and paths of a view, and its texts, each shifted by (dx, dy) as the still
    // picture's are.
    void Marks(std::string& out, View view, double dx, double dy) const;
    void Texts(std::string& out, View view, double dx, double dy) const;

private:
    struct Followed {
        std::size_t figure;
        bool trail;
        std::vector<TrackRun> runs;
    };
    void Write(std::string& out, View view, bool texts, double dx, double dy) const;
    void WriteRun(std::string& out, const std::string& id, const Followed& followed,
                  const TrackRun& run, double dx, double dy) const;
    std::string Time(double gameTime) const;
    std::string Timing(double from, double until) const;

    double duration_;
    double seconds_;
    std::vector<Followed> top_, side_;
};

} // namespace sandbox
