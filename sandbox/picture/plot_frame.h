#pragma once
// The frame of the picture and the replay page: which stretch of the world each view shows and at
// what scale. The frame holds the player and every body it is given (the scene leaves out the
// actors too far off); flights may widen it by half again, and what flies farther leaves the
// picture. Both views share one scale, so angles are true.

#include <vector>

#include "sim/game.h"

namespace sandbox {

struct Range {
    double low = 0.0;
    double high = 0.0;
    void Include(double value);
    double Size() const { return high - low; }
    void Grow(double amount);
    double Clamp(double value) const;
};

// Coordinates beyond this are drawn at it, and a NaN at 0: a world that large has nothing left to
// see, and the picture's numbers stay finite whatever the scenario holds.
inline constexpr double kFar = 1.0e7;
double Sane(double value);

// The round steps a grid or a count of seconds takes: 1, 2, 2.5 and 5 times a power of ten, from
// 1 to 5e9 units.
const std::vector<double>& RoundSteps();
// The smallest round step of at least `raw`; the largest when none is.
double RoundStep(double raw);
// The grid's step at `scale` pixels per unit: the lines at least `spacing` pixels apart.
double GridStep(double scale, double spacing);

// The multiples of `step` within `range`, never "-0".
std::vector<double> Multiples(const Range& range, double step);

// Picture coordinates: u ahead of the player, v to the player's left, h up.
struct PlayerAxes {
    sim::Vec3 origin{};
    double fx = 0.0;
    double fy = 1.0;
    PlayerAxes() = default;
    PlayerAxes(sim::Vec3 player, sim::Vec3 facing); // facing straight up or down: +y ahead
    double U(sim::Vec3 p) const;
    double V(sim::Vec3 p) const;
    static double H(sim::Vec3 p);
};

struct PlotFrame {
    Range u, v, h;
    double scale = 1.0;     // pixels per game unit
    double plotWidth = 0.0; // pixels of the u range
    double TopHeight() const { return v.Size() * scale; }
    double SideHeight() const { return h.Size() * scale; }
};

// Each view's size is bounded, so a far actor or a shot straight up can't stretch a view into a
// tall strip; the forward axis then takes the whole width, widened about the action if need be.
struct PlotLimits {
    double maxWidth = 900.0;      // pixels of the forward axis
    double maxHeight = 620.0;     // pixels at most for the top view's sideways axis
    double maxSideHeight = 620.0; // pixels at most for the side view's height
    double minPanel = 150.0;      // pixels at least for each view's height
};

// Gathers what the frame must hold, then fits it.
class FrameFit {
public:
    FrameFit(const PlayerAxes& axes, double playerHeight);
    // An upright body at `feet` reaching `top` above them: always in the frame.
    void IncludeBody(sim::Vec3 feet, double radius, double top);
    // A point of a flight: in the frame as far as half again the bodies' extent.
    void IncludeFlight(sim::Vec3 point);
    PlotFrame Fit(const PlotLimits& limits) const;

private:
    PlayerAxes axes_;
    Range u_, v_, h_;
    bool anyFlight_ = false;
    Range flightU_, flightV_, flightH_;
};

} // namespace sandbox
