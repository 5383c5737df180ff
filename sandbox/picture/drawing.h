#pragma once
// A scene drawn: for each view, the marks, paths and texts in the order they are drawn, in pixels
// from the view's top-left corner, each with every attribute it is painted with. They are the
// scene's figures (figures.h) read at one moment; the SVG writer writes a drawing as it is, and
// the replay page reads the same figures at the moment it shows and reports its items for the
// tests to compare. Each item's key says what it stands for: "actor 3" (the scene's actor 3),
// "projectile 2", "player", "target", "aim 2", "name 3", "note 3", "edge 3", "walk 3", "tick 3",
// "number 2" (the view's number spot 2) and "flying 2" (a flying projectile's number).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/picture/figures.h"
#include "sandbox/picture/scene.h"

namespace sandbox {

struct DrawItem {
    Shape shape = Shape::Disc;
    std::string key;
    double x = 0.0, y = 0.0;
    double size = 0.0;
    double tall = 0.0;           // Body, and Ring around a body
    std::vector<double> points;  // Path: x0, y0, x1, y1, ...
    std::vector<double> corners; // Triangle: x0, y0, ... from x, y
    Paint paint;
    std::string text;   // Text
    std::string anchor; // Text: "start", "middle" or "end"
};

struct Drawing {
    std::vector<DrawItem> top, side;
    std::vector<DrawItem>& Of(View view) { return view == View::Top ? top : side; }
    const std::vector<DrawItem>& Of(View view) const { return view == View::Top ? top : side; }
};

// A view's figures at `time`, read through `box`.
std::vector<DrawItem> DrawFigures(const Figures& figures, double time, const ViewBox& box);

// A view's figures read one at a time, at any moment, each with the figures it stands at or shows
// with: for a writer that follows each figure over time.
class FigureReader {
public:
    FigureReader(const Figures& figures, const ViewBox& box);
    ~FigureReader();
    FigureReader(const FigureReader&) = delete;
    FigureReader& operator=(const FigureReader&) = delete;

    std::size_t Count() const;
    const Figure& Of(std::size_t figure) const;
    // The figure's item at `time`, or none when it is not drawn then. `wholeTrails` false: a
    // trail without its points, for its end alone (its x and y), which does not grow with it.
    std::optional<DrawItem> Read(std::size_t figure, double time, bool wholeTrails = true);
    // The moments at which the figure's item may change other than along a straight line between
    // them, unsorted: when it (or a figure it stands at or shows with, or for a label any label
    // before it) starts or stops showing or takes another step, and when a motion it follows or
    // aims by reaches a keyframe. Between two of them it changes only where its place crosses a
    // line of the view (an edge, a turn) or, for a label, where it comes to cover another.
    std::vector<double> Turns(std::size_t figure) const;

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
    const Figures& figures_;
};

// The scene at `time`, as the replay page shows it paused there.
Drawing DrawMoment(const Scene& scene, double time);

// The whole story at once.
Drawing DrawStory(const Scene& scene);

} // namespace sandbox
