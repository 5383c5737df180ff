#pragma once
// What a view draws, as data that holds for any moment and any scale: each figure is one mark,
// path or text, with when it shows, where it stands and how large it is, written in a few plain
// terms that need no rule of the picture to read. The sandbox decides every figure once
// (figure_builder.cpp); DrawFigures (drawing.h) reads them at a moment at the scene's fitted scale
// for the SVG, and the replay page receives the same figures with its data and reads them at the
// moment and the scale it shows, zoomed or not. The terms, and how each is read:
//
// - A motion is a point of the scene over time: straight between its keyframes, held before the
//   first and after the last. An actor's runs from where it starts to where it ends; a
//   projectile's from its launch through the end of each update.
// - A length is pixels at the view's scale: `factor * max(perScale * scale, least) + plus`, so
//   that a mark follows its body's size but never shrinks below its least.
// - A figure is shown from `from` until `until`; while the figure `with` is shown; while the step
//   of `steps` in force at the moment names one of `choices` (when it has steps); while its place
//   stands inside (or outside) the view, if `where` says so; and, if it `yields`, only while the
//   view is not zoomed out past its fit.
// - It stands at a fixed point, at a motion's point (raised by `lift`), at the aim point of a
//   projectile's update under way (see Motion::targets), or where another figure stands. A place
//   may be held `inset` pixels inside the view's edges. Then it moves by `dx` and `dy`, or, past a
//   line across the view (`right`, `up`), by the turn's offset instead.
// - A text with a `box` is a label: its box runs the box's width from where its anchor puts it
//   (its choice's width, when the choice gives its text), and its height over and under the
//   baseline. A label shows only while its box lies inside the view and covers no label shown
//   before it in the view (label_boxes.h, to within kLabelSlack): the figures list the labels in
//   the order they take their turn, so that none ever covers another, whatever the moment or the
//   scale.

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/picture/label_boxes.h"
#include "sandbox/picture/scene.h"

namespace sandbox {

enum class Shape {
    Disc,     // an actor from above: centre x, y and radius `size`
    Body,     // an upright body from the side: feet at x, y; width `size`, height `tall`
    Triangle, // the player from above: at x, y, its corners from there
    Diamond,  // an actor off the view, at its edge: centre x, y, half width `size`
    Ring,     // around a mark: centre x, y and radius `size`; from the side around a body
              // (feet at x, y; width `size`, height `tall`)
    Cross,    // a hit: centre x, y, half width `size`
    Circle,   // a miss: centre x, y, radius `size`
    Dot,      // a flying projectile, or a walker's place at a whole second: centre x, y, radius
    Path,     // a trail, a walk or an aim line: the points, dashed or not
    Text,     // at x, y: `text`, anchored as `anchor`
};

// "disc", "body", ...: how the SVG's data-shape and the page's data name a shape.
const char* ShapeName(Shape shape);

// A dash of so many pixels drawn and so many left out, as a Paint's dash: "9 5".
std::string DashPattern(const std::array<double, 2>& pattern);

// How an item is painted: every colour, width and font it is drawn with.
struct Paint {
    std::string colour;     // the ink: a mark's outline, a line, a text
    std::string fill;       // the inside of a mark ("none": hollow)
    double opacity = 1.0;   // the fill's
    double width = 0.0;     // the line's or the outline's; 0: none
    std::string dash;       // "" or the dash pattern, "9 5"
    std::string halo;       // Text: a copy underneath in this colour; Cross: a wider cross
    double haloWidth = 0.0; // underneath
    double fontSize = 0.0;  // Text
    bool bold = false;
    bool arrow = false; // Path: an arrowhead at its end
    bool operator==(const Paint&) const = default;
};

struct Length {
    double factor = 0.0;
    double perScale = 0.0; // game units
    double least = 0.0;
    double plus = 0.0;
    static Length Pixels(double pixels) { return {0.0, 0.0, 0.0, pixels}; }
    // `size` game units at the view's scale, never under `least` pixels.
    static Length Scaled(double size, double least) { return {1.0, size, least, 0.0}; }
    // `base` moved by the length at `scale`: base + factor * max(...) + plus, in that order.
    double From(double base, double scale) const;
};

// Past a line across the view, a figure moves by `offset` instead (and, across, takes `anchor`):
// `right`: when x + plus > of * the view's width; `up`: when y + plus < of * its height.
struct Turn {
    double plus = 0.0;
    double of = 0.0;
    double offset = 0.0;
    std::string anchor; // `right` only
};

// From a step on, what a figure takes: its offsets and anchor, or its text (and, for a label, the
// width that text covers).
struct Choice {
    std::optional<Length> dx, dy;
    std::string anchor;
    std::optional<std::string> text;
    std::optional<double> width;
};

struct Figure {
    Shape shape = Shape::Disc;
    std::string key; // what it stands for, as DrawItem::key
    Paint paint;

    // When it shows.
    double from = -std::numeric_limits<double>::infinity();
    double until = std::numeric_limits<double>::infinity();
    std::optional<std::size_t> with; // an earlier figure of the view
    struct Step {
        double time;
        std::optional<std::size_t> choice; // none: not shown from then on
    };
    std::vector<Step> steps; // in time order; none shown before the first
    std::vector<Choice> choices;
    enum class Where { Anywhere, Inside, Outside } where = Where::Anywhere;
    bool yields = false;

    // Where it stands: at most one of these; `at` also shows it only with that figure.
    std::optional<ScenePoint> point;
    std::optional<std::size_t> motion;
    double lift = 0.0;              // raises the point, or the motion's
    std::optional<std::size_t> aim; // the motion of a projectile
    std::optional<std::size_t> at;  // an earlier figure of the view
    bool atPointer = false;         // the actor's mark under the pointer: the page's alone
    std::optional<double> inset;
    Length dx, dy;
    std::optional<Turn> right, up;

    // How large: a ring around the figure it stands at is that one's size and height and `grow`.
    Length size, tall;
    std::optional<std::array<double, 2>> grow;
    std::vector<double> corners; // Triangle: x0, y0, x1, y1, x2, y2 from its place

    // A path: the motion's points up to the update under way and its point at the moment; or from
    // where `with` stands to its own place; or these points.
    bool trail = false;
    bool line = false;
    std::vector<ScenePoint> points;

    std::string text;
    std::string anchor;         // a text's; at a figure, none: that figure's
    std::optional<TextBox> box; // a label's
};

struct Motion {
    std::vector<double> times; // when it reaches each point
    std::vector<ScenePoint> points;
    // A projectile's, per update (from point i to i + 1): the motion of the actor it was steered
    // at then, or -1. Its aim point is that actor's point when the update began, raised by the
    // actor's `aimLift`.
    std::vector<int> targets;
    double aimLift = 0.0;
};

struct Figures {
    std::vector<Motion> motions; // the scene's actors, in order, then its projectiles
    std::vector<Figure> top, side;
    const std::vector<Figure>& Of(View view) const { return view == View::Top ? top : side; }
    std::vector<Figure>& Of(View view) { return view == View::Top ? top : side; }
};

// What a view shows and at what scale: the forward axis from `u0` at its left edge, the other
// axis from `high` at its top edge down, `scale` pixels a unit (`fitScale` at its fit).
struct ViewBox {
    View view = View::Top;
    double u0 = 0.0, high = 0.0;
    double scale = 1.0, fitScale = 1.0;
    double width = 0.0, height = 0.0;
    double X(const ScenePoint& p) const { return (p.u - u0) * scale; }
    double Y(const ScenePoint& p) const { return (high - (view == View::Top ? p.v : p.h)) * scale; }
    bool Inside(double x, double y) const {
        return x >= 0.0 && x <= width && y >= 0.0 && y <= height;
    }
};
// The view of the scene at its fitted scale, as the picture draws it and the page opens.
ViewBox FittedView(const Scene& scene, View view);

// Where a motion is at `time`, and the update under way then (the number of points reached after
// the first; all of them once it has reached the last).
struct MotionPlace {
    ScenePoint at;
    std::size_t update;
};
MotionPlace Locate(const Motion& motion, double time);

// The figures of a moment, for any moment: what the replay page plays and `--svg-at` draws.
Figures MomentFigures(const Scene& scene);
// The whole story at once: actors where they started, with their walks and where each hit found
// them; every flight in full; every number.
Figures StoryFigures(const Scene& scene);

} // namespace sandbox
