#include "sandbox/picture/svg_items.h"

#include "sandbox/common/text.h"
#include "sandbox/picture/scene_style.h"
#include "sandbox/picture/svg_builder.h"

namespace sandbox {
namespace {

const SceneStyle& kStyle = kSceneStyle;

std::string Colour(std::string_view colour) {
    return std::string(colour);
}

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

// What the element stands for, and where its item is in the view: for a test to read back.
// A path stands where it starts.
std::string Keyed(const DrawItem& item) {
    const bool path = item.shape == Shape::Path && item.points.size() >= 2;
    return " data-key=\"" + XmlText(item.key) + "\" data-shape=\"" + ShapeName(item.shape) +
           "\" data-x=\"" + Fixed(path ? item.points[0] : item.x, 2) + "\" data-y=\"" +
           Fixed(path ? item.points[1] : item.y, 2) + "\"";
}

std::string Dash(const DrawItem& item) {
    return item.dash.empty() ? "" : " stroke-dasharray=\"" + XmlText(item.dash) + "\"";
}

// A mark that stands for a body: filled see-through, or its outline alone.
std::string BodyPaint(const DrawItem& item) {
    const std::string fill = item.hollow ? "none" : XmlText(item.colour);
    return " fill=\"" + fill + "\" fill-opacity=\"" + Fixed(kStyle.markOpacity, 2) +
           "\" stroke=\"" + XmlText(item.colour) + "\" stroke-width=\"" +
           Fixed(kStyle.markStroke, 1) + "\"" + Dash(item);
}

std::string PathData(const std::vector<double>& points, double dx, double dy) {
    std::string d;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        d += (i == 0 ? "M" : " L") + Px(points[i] + dx) + "," + Px(points[i + 1] + dy);
    }
    return d;
}

void WriteMark(std::string& out, const DrawItem& item, double dx, double dy) {
    const double x = item.x + dx, y = item.y + dy;
    const std::string colour = XmlText(item.colour);
    switch (item.shape) {
    case Shape::Disc:
        out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
               Px(item.size) + "\"" + BodyPaint(item) + "/>\n";
        return;
    case Shape::Body:
        out += "<rect" + Keyed(item) + " x=\"" + Px(x - item.size / 2.0) + "\" y=\"" +
               Px(y - item.tall) + "\" width=\"" + Px(item.size) + "\" height=\"" + Px(item.tall) +
               "\"" + (item.key == "player" ? " fill=\"" + colour + "\"" : BodyPaint(item)) +
               "/>\n";
        return;
    case Shape::Triangle: {
        const auto& t = kStyle.playerTriangle;
        out += "<path" + Keyed(item) + " d=\"M" + Px(x + t[0]) + "," + Px(y + t[1]) + " L" +
               Px(x + t[2]) + "," + Px(y + t[3]) + " L" + Px(x + t[4]) + "," + Px(y + t[5]) +
               " z\" fill=\"" + colour + "\"/>\n";
        return;
    }
    case Shape::Diamond: {
        const double s = item.size;
        out += "<path class=\"outlier\"" + Keyed(item) + " d=\"M" + Px(x + s) + "," + Px(y) + " L" +
               Px(x) + "," + Px(y - s) + " L" + Px(x - s) + "," + Px(y) + " L" + Px(x) + "," +
               Px(y + s) + " z\" fill=\"" + colour + "\"/>\n";
        return;
    }
    case Shape::Ring:
        if (item.tall > 0.0) {
            out += "<rect" + Keyed(item) + " x=\"" + Px(x - item.size / 2.0) + "\" y=\"" +
                   Px(y - item.tall) + "\" width=\"" + Px(item.size) + "\" height=\"" +
                   Px(item.tall) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
                   Fixed(item.width, 1) + "\"/>\n";
        } else {
            out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
                   Px(item.size) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
                   Fixed(item.width, 1) + "\"/>\n";
        }
        return;
    case Shape::Cross: {
        const double s = item.size;
        const std::string d = "M" + Px(x - s) + "," + Px(y - s) + " L" + Px(x + s) + "," +
                              Px(y + s) + " M" + Px(x - s) + "," + Px(y + s) + " L" + Px(x + s) +
                              "," + Px(y - s);
        out += "<path d=\"" + d + "\" stroke=\"" + Colour(kStyle.halo) + "\" stroke-width=\"" +
               Fixed(kStyle.crossUnderWidth, 1) + "\"/>\n";
        out += "<path" + Keyed(item) + " d=\"" + d + "\" stroke=\"" + colour +
               "\" stroke-width=\"" + Fixed(kStyle.crossWidth, 1) + "\"/>\n";
        return;
    }
    case Shape::Circle:
        out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
               Px(item.size) + "\" fill=\"" + Colour(kStyle.halo) + "\" stroke=\"" + colour +
               "\" stroke-width=\"" + Fixed(kStyle.missWidth, 1) + "\"/>\n";
        return;
    case Shape::Dot:
        out += "<circle" + Keyed(item) + " cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"" +
               Px(item.size) + "\" fill=\"" + colour + "\"/>\n";
        return;
    case Shape::Path: {
        const bool trail = item.key.rfind("projectile ", 0) == 0;
        const bool walk = item.key.rfind("walk ", 0) == 0;
        out += "<path" +
               (trail ? " class=\"trajectory\" data-projectile=\"" + item.key.substr(11) + "\""
                      : std::string()) +
               Keyed(item) + " d=\"" + PathData(item.points, dx, dy) +
               "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + Fixed(item.width, 1) +
               "\" stroke-linejoin=\"round\"" + Dash(item) +
               (walk ? " marker-end=\"url(#walk)\"" : "") + "/>\n";
        return;
    }
    case Shape::Text:
        return;
    }
}

std::string FontOf(const DrawItem& item) {
    if (item.font == "name" || item.font == "number") {
        return "font-weight=\"bold\"";
    }
    if (item.font == "note") {
        return "font-size=\"" + Fixed(kStyle.noteSize, 1) + "\"";
    }
    return "font-size=\"" + Fixed(kStyle.tickSize, 1) + "\"";
}

} // namespace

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
        std::string style = FontOf(item);
        if (item.anchor != "start") {
            style += " text-anchor=\"" + XmlText(item.anchor) + "\"";
        }
        style += Keyed(item);
        out += HaloText(item.x + dx, item.y + dy, style, item.colour, item.text);
    }
}

} // namespace sandbox
