#pragma once
// A scene drawn: for each view, the marks, paths and texts in the order they are drawn, in pixels
// from the view's top-left corner. The SVG writer writes a drawing as it is; the replay page makes
// the same items from its data at the moment it shows, and reports them for the tests to compare.
// Each item's key says what it stands for: "actor 3" (the scene's actor 3), "projectile 2",
// "player", "target", "aim 2", "name 3", "note 3", "edge 3", "walk 3", "tick 3", "number 2" (the
// view's number spot 2) and "flying 2" (a flying projectile's number).

#include <string>
#include <vector>

#include "sandbox/picture/scene.h"

namespace sandbox {

enum class Shape {
    Disc,     // an actor from above: centre x, y and radius `size`
    Body,     // an upright body from the side: feet at x, y; width `size`, height `tall`
    Triangle, // the player from above: at x, y, pointing ahead
    Diamond,  // an actor off the view, at its edge: centre x, y, half width `size`
    Ring,     // around a mark: centre x, y and radius `size`; from the side around a body
              // (feet at x, y; width `size`, height `tall`)
    Cross,    // a hit: centre x, y, half width `size`
    Circle,   // a miss: centre x, y, radius `size`
    Dot,      // a flying projectile, or a walker's place at a whole second: centre x, y, radius
    Path,     // a trail, a walk or an aim line: the points, dashed or not
    Text,     // at x, y: `text`, anchored as `anchor`, in the role `font`
};

struct DrawItem {
    Shape shape = Shape::Disc;
    std::string key;
    double x = 0.0, y = 0.0;
    double size = 0.0;
    double tall = 0.0;          // Body, Outline and Ring of a body
    std::vector<double> points; // Path: x0, y0, x1, y1, ...
    std::string colour;         // a mark's fill, a path's line, a text's ink
    std::string dash;           // "" or the dash pattern of the line, "9 5"
    double width = 0.0;         // Path and Ring: line width
    bool hollow = false;        // Disc and Body: the outline alone
    std::string text;           // Text
    std::string anchor;         // Text: "start", "middle" or "end"
    std::string font;           // Text: "name", "note", "number"
};

struct Drawing {
    std::vector<DrawItem> top, side;
    std::vector<DrawItem>& Of(View view) { return view == View::Top ? top : side; }
    const std::vector<DrawItem>& Of(View view) const { return view == View::Top ? top : side; }
};

// The scene at `time`, as the replay page shows it paused there.
Drawing DrawMoment(const Scene& scene, double time);

// The whole story at once: actors where they started, with their walks and where each hit found
// them; every flight in full; every number.
Drawing DrawStory(const Scene& scene);

} // namespace sandbox
