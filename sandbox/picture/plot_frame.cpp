/*
 * Fits the picture's frame. Positions become player-relative u, v and h, and FrameFit gathers the
 * bodies and flight points to show. Fit turns those extents into three ranges and one scale within
 * the pixel limits, so all points must be given before Fit is called. Sane keeps every coordinate
 * finite, and RoundSteps and Multiples give the grid lines.
 */
#include "sandbox/picture/plot_frame.h"

#include <algorithm>
#include <cmath>

namespace sandbox {

void Range::Include(double value) {
    low = std::min(low, value);
    high = std::max(high, value);
}

void Range::Grow(double amount) {
    low -= amount;
    high += amount;
}

double Range::Clamp(double value) const {
    return std::clamp(value, low, high);
}

double Sane(double value) {
    return std::isnan(value) ? 0.0 : std::clamp(value, -kFar, kFar);
}

const std::vector<double>& RoundSteps() {
    static const std::vector<double> steps = [] {
        std::vector<double> all;
        double power = 1.0;
        // Ten powers times four multipliers give 40 steps in ascending order, which RoundStep's
        // binary search needs.
        for (int k = 0; k < 10; ++k, power *= 10.0) {
            for (const double m : {1.0, 2.0, 2.5, 5.0}) {
                all.push_back(m * power);
            }
        }
        return all;
    }();
    return steps;
}

double RoundStep(double raw) {
    const std::vector<double>& steps = RoundSteps();
    // Raw 30 gives 50, raw 2 gives 2, and anything at or below 1 gives 1.
    const auto found = std::lower_bound(steps.begin(), steps.end(), raw);
    return found != steps.end() ? *found : steps.back();
}

double GridStep(double scale, double spacing) {
    return RoundStep(spacing / scale);
}

std::vector<double> Multiples(const Range& range, double step) {
    std::vector<double> values;
    for (double k = std::ceil(range.low / step); k * step <= range.high; k += 1.0) {
        // With a low of -20 and a step of 50, the first k is ceil(-0.4), which is a negative zero.
        values.push_back(k * step + 0.0); // + 0.0: no "-0"
    }
    return values;
}

PlayerAxes::PlayerAxes(sim::Vec3 player, sim::Vec3 facing)
    : origin{static_cast<float>(Sane(player.x)), static_cast<float>(Sane(player.y)),
             static_cast<float>(Sane(player.z))} {
    // Only the horizontal part of facing counts. When its length is zero or not finite, fx and fy
    // keep their defaults and +y is ahead.
    const double length = std::hypot(static_cast<double>(facing.x), facing.y);
    if (length > 0.0 && std::isfinite(length)) {
        fx = facing.x / length;
        fy = facing.y / length;
    }
}

double PlayerAxes::U(sim::Vec3 p) const {
    return Sane((Sane(p.x) - origin.x) * fx + (Sane(p.y) - origin.y) * fy);
}

double PlayerAxes::V(sim::Vec3 p) const {
    // This is the component along facing turned a quarter turn left, (-fy, fx). When facing is +x,
    // V is simply the y offset.
    return Sane(-(Sane(p.x) - origin.x) * fy + (Sane(p.y) - origin.y) * fx);
}

double PlayerAxes::H(sim::Vec3 p) {
    return Sane(p.z);
}

FrameFit::FrameFit(const PlayerAxes& axes, double playerHeight) : axes_(axes) {
    // u_ and v_ start at 0..0, which is the player's own place in these axes, so the player is
    // always in the frame.
    h_.low = h_.high = axes.origin.z;
    h_.Include(axes.origin.z + playerHeight);
}

void FrameFit::IncludeBody(sim::Vec3 feet, double radius, double top) {
    const double u = axes_.U(feet);
    const double v = axes_.V(feet);
    const double r = Sane(radius);
    u_.Include(Sane(u - r));
    u_.Include(Sane(u + r));
    v_.Include(Sane(v - r));
    v_.Include(Sane(v + r));
    h_.Include(PlayerAxes::H(feet));
    h_.Include(Sane(PlayerAxes::H(feet) + Sane(top)));
}

void FrameFit::IncludeFlight(sim::Vec3 point) {
    const double u = axes_.U(point);
    const double v = axes_.V(point);
    const double h = PlayerAxes::H(point);
    // The first flight point sets the flight ranges outright, so they never take in a default 0.
    if (!anyFlight_) {
        flightU_ = {u, u};
        flightV_ = {v, v};
        flightH_ = {h, h};
        anyFlight_ = true;
        return;
    }
    flightU_.Include(u);
    flightV_.Include(v);
    flightH_.Include(h);
}

PlotFrame FrameFit::Fit(const PlotLimits& limits) const {
    Range u = u_, v = v_, h = h_;
    if (anyFlight_) {
        // Clamping each point to the limit and taking the extent is clamping the extent.
        Range uLimit = u_, vLimit = v_, hLimit = h_;
        // Each side grows by half the bodies' extent, taking an extent of at least 500. For
        // example, a u_ of -100..300 becomes -350..550.
        uLimit.Grow(std::max(u_.Size(), 500.0) * 0.5);
        vLimit.Grow(std::max(v_.Size(), 500.0) * 0.5);
        hLimit.Grow(std::max(h_.Size(), 300.0) * 0.5);
        u.Include(uLimit.Clamp(flightU_.low));
        u.Include(uLimit.Clamp(flightU_.high));
        v.Include(vLimit.Clamp(flightV_.low));
        v.Include(vLimit.Clamp(flightV_.high));
        h.Include(hLimit.Clamp(flightH_.low));
        h.Include(hLimit.Clamp(flightH_.high));
    }
    const double margin = std::max(u.Size(), v.Size()) * 0.06 + 60.0;
    u.Grow(margin);
    v.Grow(margin);
    h.Grow(margin * 0.5);

    PlotFrame frame;
    // The tightest limit sets the scale. For example, sizes of 1000, 400 and 200 against 900, 620
    // and 620 pixels give 0.9, so the views are 900, 360 and 180 pixels.
    frame.scale = std::min(
        {limits.maxWidth / u.Size(), limits.maxHeight / v.Size(), limits.maxSideHeight / h.Size()});
    // The scale is at most maxWidth over u's size, so this widening is never negative, and u then
    // spans exactly maxWidth pixels.
    u.Grow((limits.maxWidth / frame.scale - u.Size()) / 2.0);
    frame.plotWidth = limits.maxWidth;
    if (v.Size() * frame.scale < limits.minPanel) {
        v.Grow((limits.minPanel / frame.scale - v.Size()) / 2.0);
    }
    if (h.Size() * frame.scale < limits.minPanel) {
        h.Grow((limits.minPanel / frame.scale - h.Size()) / 2.0);
    }
    frame.u = u;
    frame.v = v;
    frame.h = h;
    return frame;
}

} // namespace sandbox
