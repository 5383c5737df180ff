#pragma once
// The labels of a view (every name, note, number and remark drawn in it) as boxes: how large a
// text is drawn, where its box stands, and the rule that keeps labels whole and apart. A label is
// shown only while its box lies inside its view and covers no label shown before it in the
// view's order, to within the style's labelSlack (less than a pixel, which no one sees, and more
// than the places written to the page lose); the placement of names and numbers
// (label_placement.cpp, number_spots.cpp) looks for such places, and the reading of figures
// (drawing.cpp, and the page's script) holds every moment and scale to it.

#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sandbox {

// How large a text is drawn: `width` pixels across, `above` over its baseline, `below` under it.
struct TextBox {
    double width = 0.0;
    double above = 0.0;
    double below = 0.0;
};

// A text as shown (Printable, cut), in the views' font at `fontSize` pixels: at least as large as
// a browser draws it, its width to a thousandth of a pixel (as the page receives it). Printable
// ASCII is measured by each character's advance in the font the views name first (DejaVu Sans,
// whose metrics Verdana's, the next, nearly share); any other character as an em for each column it
// takes.
TextBox TextBoxOf(std::string_view shown, double fontSize, bool bold);

// A box in a view's pixels, from its top-left corner.
struct LabelBox {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;

    // A text's box standing at x, y (its baseline), anchored as SVG's text-anchor says ("start",
    // "middle", "end").
    static LabelBox At(double x, double y, std::string_view anchor, const TextBox& text);
    // Whether the two overlap by more than the style's labelSlack both across and up or down.
    bool Covers(const LabelBox& other) const;
    // Whether it lies within a view of this size, to within the style's labelSlack.
    bool Inside(double width, double height) const;
};

// The labels a view shows so far, so that a new one can be told whether it covers any of them;
// found by the cells of a grid they lie on, so that a crowd of labels stays quick. A label may be
// taken as it stands until a moment (a walker's name, placed anew then), and a question may ask
// only about those that still stand at a moment.
class LabelSpace {
public:
    static constexpr double kAlways = std::numeric_limits<double>::infinity();

    bool Free(const LabelBox& box, double at = -kAlways) const;
    void Take(const LabelBox& box, double until = kAlways);
    // None taken, the memory kept: for a reader that places the same labels at moment after moment.
    void Clear();

private:
    static constexpr double kCell = 64.0;
    template <class Each>
    static void ForEachCell(const LabelBox& box, Each&& each);

    struct Taken {
        LabelBox box;
        double until;
    };
    std::vector<Taken> taken_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

} // namespace sandbox
