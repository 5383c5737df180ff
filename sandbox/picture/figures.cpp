// The terms figures are written in, read as figures.h says.

#include "sandbox/picture/figures.h"

#include <algorithm>

#include "sandbox/common/text.h"

namespace sandbox {

const char* ShapeName(Shape shape) {
    switch (shape) {
    case Shape::Disc:
        return "disc";
    case Shape::Body:
        return "body";
    case Shape::Triangle:
        return "triangle";
    case Shape::Diamond:
        return "diamond";
    case Shape::Ring:
        return "ring";
    case Shape::Cross:
        return "cross";
    case Shape::Circle:
        return "circle";
    case Shape::Dot:
        return "dot";
    case Shape::Path:
        return "path";
    case Shape::Text:
        return "text";
    }
    return "?";
}

std::string DashPattern(const std::array<double, 2>& pattern) {
    return Fixed(pattern[0], 0) + " " + Fixed(pattern[1], 0);
}

double Length::From(double base, double scale) const {
    // Example: factor 1, perScale 0.5, scale 10, least 8, plus 0 and base 100 give max(5, 8) = 8,
    // so 108.
    return base + factor * std::max(perScale * scale, least) + plus;
}

MotionPlace Locate(const Motion& motion, double time) {
    const std::vector<double>& times = motion.times;
    const std::size_t n = times.size();
    // A motion with no keyframes stands at a default point, update 0.
    if (n == 0) {
        return {{}, 0};
    }
    if (time < times[0]) {
        return {motion.points[0], 0};
    }
    // The first point not yet reached, past the first.
    const std::size_t next = static_cast<std::size_t>(
        std::upper_bound(times.begin() + 1, times.end(), time) - times.begin());
    // At or past the last time, it holds the last point with every update done.
    if (next == n) {
        return {motion.points[n - 1], n - 1};
    }
    const ScenePoint& from = motion.points[next - 1];
    const ScenePoint& to = motion.points[next];
    const double span = times[next] - times[next - 1];
    // A span of zero takes the later point.
    const double s = span > 0.0 ? (time - times[next - 1]) / span : 1.0;
    return {
        {from.u + (to.u - from.u) * s, from.v + (to.v - from.v) * s, from.h + (to.h - from.h) * s},
        next - 1};
}

ViewBox FittedView(const Scene& scene, View view) {
    const PlotFrame& f = scene.frame;
    // The top view's vertical axis runs down from v's high bound and the side view's from h's.
    // Both scales are the frame's, so the box opens at its fit.
    return {
        view,          f.u.low,           view == View::Top ? f.v.high : f.h.high, f.scale, f.scale,
        scene.Width(), scene.Height(view)};
}

} // namespace sandbox
