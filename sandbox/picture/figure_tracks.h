#pragma once
// A figure of a view followed through the play, for the animated picture: read (drawing.h) at each
// moment where its reading turns, and between two of them also at the middle, halved again where
// its place crosses a line of the view (an edge, a turn), until the reading runs straight. It is
// kept in runs, each a stretch of game time over which it is drawn alike, with the keyframes
// between which it changes along a straight line, as few as keep every reading within a tolerance.

#include <cmath>
#include <cstddef>
#include <vector>

#include "sandbox/picture/drawing.h"
#include "sandbox/picture/figures.h"

namespace sandbox {

// How long (dx, dy) is: a square root, which every C run-time rounds alike (hypot may not), so that
// the animated picture is the same bytes on every system.
inline double PlaneLength(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

struct TrackKey {
    double time = 0.0;
    std::vector<double> values;
};

// A stretch of game time over which a figure is drawn alike: the same shape, paint, size, text,
// anchor and corners. Its values at each keyframe, straight between them: the place (x, y) of a
// mark or a text; a line's points; how far along its whole path a trail is drawn.
struct TrackRun {
    DrawItem look; // as drawn when the run begins; a trail as drawn at the end, its whole path
    double from = 0.0, until = 0.0;
    std::vector<TrackKey> keys; // from `from` to `until`; two at one time: a jump
};

// Figure `figure` of the reader's view from 0 to `end` of game time, every reading within
// `tolerance` pixels of the straight lines between its keyframes.
std::vector<TrackRun> FollowFigure(FigureReader& reader, const Figures& figures, std::size_t figure,
                                   double end, double tolerance);

} // namespace sandbox
