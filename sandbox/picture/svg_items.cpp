/*
 * Writes a drawing's items as SVG elements. WriteSvgMarks turns each item that is not a text into
 * a circle, rect or path, chosen by its shape. WriteSvgTexts writes only the text items, as halo
 * text. Small helpers build the shared attribute strings: the data- attributes a test reads back,
 * fill and opacity, stroke width and dash. Every coordinate is shifted by (dx, dy), which places
 * the view on the page.
 */
#include "sandbox/picture/svg_items.h"

#include "sandbox/common/text.h"
#include "sandbox/picture/scene_style.h"
#include "sandbox/picture/svg_builder.h"

namespace sandbox {
namespace {

// What the element stands for, and where its item is in the view: for a test to read back.
// A path stands where it starts.
std::string Keyed(const DrawItem& item) {
    // A path with fewer than two numbers has no first point, so the item's own x and y are used
    // instead. The data- position uses two decimals, one more than the drawn coordinates.
    const bool path = item.shape == Shape::Path && item.points.size() >= 2;
    return " data-key=\"" + XmlText(item.key) + "\" data-shape=\"" + ShapeName(item.shape) +
           "\" data-x=\"" + Fixed(path ? item.points[0] : item.x, 2) + "\" data-y=\"" +
           Fixed(path ? item.points[1] : item.y, 2) + "\"";
}

std::string Dash(const Paint& paint) {
    return paint.dash.empty() ? "" : " stroke-dasharray=\"" + XmlText(paint.dash) + "\"";
}

// Width begins with the closing quote of the attribute before it, so a caller leaves that value
// open. For example, `stroke="` + colour + Width(2.0) gives `stroke="colour" stroke-width="2.0"`,
// up to Fixed's formatting.
std::string Width(double width) {
    return "\" stroke-width=\"" + Fixed(width, 1) + "\"";
}

// A mark's inside, see-through or not, and its outline if it has one.
std::string MarkPaint(const Paint& paint) {
    std::string out = " fill=\"" + XmlText(paint.fill) + "\"";
    // An opacity of 1 or above writes no attribute, so the fill stays opaque.
    if (paint.opacity < 1.0) {
        out += " fill-opacity=\"" + Fixed(paint.opacity, 2) + "\"";
    }
    // With a width of zero or less there is no stroke attribute, and SVG's default of no stroke
    // applies.
    if (paint.width > 0.0) {
        out += " stroke=\"" + XmlText(paint.colour) + Width(paint.width);
    }
    return out + Dash(paint);
}

void WriteMark(std::string& out, const DrawItem& item, double dx, double dy) {
    // Item positions are relative to the view; dx and dy are the view's origin on the page.
    const double x = item.x + dx, y = item.y + dy;
    const Paint& paint = item.paint;
    const std::string colour = XmlText(paint.colour);
    const std::string fill = XmlText(paint.fill);
    switch (item.shape) {
    case Shape::Disc:
        out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
               Px(item.size) + "\"" + MarkPaint(paint) + "/>\n";
        return;
    case Shape::Body:
        // The box is centred on x and stands on y. For example, x 100, y 50, size 10 and tall 20
        // give x 95, y 30, width 10 and height 20.
        out += "<rect" + Keyed(item) + " x=\"" + Px(x - item.size / 2.0) + "\" y=\"" +
               Px(y - item.tall) + "\" width=\"" + Px(item.size) + "\" height=\"" + Px(item.tall) +
               "\"" + MarkPaint(paint) + "/>\n";
        return;
    case Shape::Triangle: {
        std::string d;
        // Corners are offset pairs from (x, y). The loop stops when fewer than two numbers remain,
        // so an odd last value is dropped. The triangle is filled only, with no stroke.
        for (std::size_t i = 0; i + 1 < item.corners.size(); i += 2) {
            d +=
                (i == 0 ? "M" : " L") + Px(x + item.corners[i]) + "," + Px(y + item.corners[i + 1]);
        }
        out += "<path" + Keyed(item) + " d=\"" + d + " z\" fill=\"" + fill + "\"/>\n";
        return;
    }
    case Shape::Diamond: {
        const double s = item.size;
        // The four corners lie at `size` from the centre: right, top, left, bottom.
        out += "<path class=\"outlier\"" + Keyed(item) + " d=\"M" + Px(x + s) + "," + Px(y) + " L" +
               Px(x) + "," + Px(y - s) + " L" + Px(x - s) + "," + Px(y) + " L" + Px(x) + "," +
               Px(y + s) + " z\" fill=\"" + fill + "\"/>\n";
        return;
    }
    case Shape::Ring:
        // A ring with a height is an outlined box placed as a Body is; without one it is an
        // outlined circle.
        if (item.tall > 0.0) {
            out += "<rect" + Keyed(item) + " x=\"" + Px(x - item.size / 2.0) + "\" y=\"" +
                   Px(y - item.tall) + "\" width=\"" + Px(item.size) + "\" height=\"" +
                   Px(item.tall) + "\" fill=\"" + fill + "\" stroke=\"" + colour +
                   Width(paint.width) + "/>\n";
        } else {
            out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
                   Px(item.size) + "\" fill=\"" + fill + "\" stroke=\"" + colour +
                   Width(paint.width) + "/>\n";
        }
        return;
    case Shape::Cross: {
        const double s = item.size;
        const std::string d = "M" + Px(x - s) + "," + Px(y - s) + " L" + Px(x + s) + "," +
                              Px(y + s) + " M" + Px(x - s) + "," + Px(y + s) + " L" + Px(x + s) +
                              "," + Px(y - s);
        // The cross is stroked twice. The wider halo copy comes first and carries no data-key, so
        // only the visible stroke above it is keyed.
        out += "<path d=\"" + d + "\" stroke=\"" + XmlText(paint.halo) + Width(paint.haloWidth) +
               "/>\n";
        out += "<path" + Keyed(item) + " d=\"" + d + "\" stroke=\"" + colour + Width(paint.width) +
               "/>\n";
        return;
    }
    case Shape::Circle:
        out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
               Px(item.size) + "\" fill=\"" + fill + "\" stroke=\"" + colour + Width(paint.width) +
               "/>\n";
        return;
    case Shape::Dot:
        out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
               Px(item.size) + "\" fill=\"" + fill + "\"/>\n";
        return;
    case Shape::Path: {
        // A key starting with "projectile " marks a trajectory. substr(11) drops exactly those
        // eleven characters, so "projectile 3" gives data-projectile="3".
        const bool trail = item.key.rfind("projectile ", 0) == 0;
        out += "<path" +
               (trail ? " class=\"trajectory\" data-projectile=\"" + item.key.substr(11) + "\""
                      : std::string()) +
               Keyed(item) + " d=\"" + SvgPathData(item.points, dx, dy) + "\" fill=\"" + fill +
               "\" stroke=\"" + colour + Width(paint.width) + " stroke-linejoin=\"round\"" +
               Dash(paint) + (paint.arrow ? " marker-end=\"url(#walk)\"" : "") + "/>\n";
        return;
    }
    case Shape::Text:
        // Texts are left to WriteSvgTexts.
        return;
    }
}

// The font, where it is not the picture's own (the name's size, not bold).
std::string FontOf(const Paint& paint) {
    // The root element sets the font size to nameSize, so only a different size needs an
    // attribute; the comparison is exact.
    std::string font = paint.bold ? " font-weight=\"bold\"" : "";
    if (paint.fontSize != kSceneStyle.nameSize) {
        font += " font-size=\"" + Fixed(paint.fontSize, 1) + "\"";
    }
    return font;
}

} // namespace

std::string SvgPathData(const std::vector<double>& points, double dx, double dy) {
    std::string d;
    // Numbers are read in pairs; an odd last value is ignored, and no points give an empty string.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        d += (i == 0 ? "M" : " L") + Px(points[i] + dx) + "," + Px(points[i + 1] + dy);
    }
    return d;
}

void WriteSvgMarks(std::string& out, const std::vector<DrawItem>& items, double dx, double dy) {
    for (const DrawItem& item : items) {
        WriteMark(out, item, dx, dy);
    }
}

void WriteSvgTexts(std::string& out, const std::vector<DrawItem>& items, double dx, double dy) {
    for (const DrawItem& item : items) {
        if (item.shape != Shape::Text) {
            continue;
        }
        std::string style = FontOf(item.paint);
        // "start" is SVG's default anchor, so it is left out.
        if (item.anchor != "start") {
            style += " text-anchor=\"" + XmlText(item.anchor) + "\"";
        }
        style += Keyed(item);
        // Keyed always adds a leading space, so style is never empty. substr(1) drops that leading
        // space because HaloText puts its own before `style`.
        out += HaloText(item.x + dx, item.y + dy, style.substr(1), item.paint, item.text);
    }
}

} // namespace sandbox
