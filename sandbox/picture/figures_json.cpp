/*
 * Serializes a moment's figures to JSON for the page. WriteFigures writes every motion, then each
 * view's figures (top, then side) through one FigureWriter, and last the paints. FigureWriter
 * turns each figure's Paint into its own JSON text and interns it, so a figure refers to its paint
 * by index and each distinct text appears once in the trailing paints array. Paints are collected
 * only while figures are written, so that array must come after the figures. Optional terms are
 * written only when set or away from their default, and numbers are rounded to the decimal counts
 * below.
 */
#include "sandbox/picture/figures_json.h"

#include <cmath>
#include <map>
#include <string>

#include "sandbox/common/text_writer.h"

namespace sandbox {
namespace {

// Places and sizes in the scene to a tenth of a unit (its lengths' sizes to a thousandth), times to
// the microsecond, pixels to a thousandth: what the page can show.
constexpr int kPlaceDecimals = 1;
// Only a Length's perScale term uses this; the other three terms of a scaling length take
// kPixelDecimals.
constexpr int kSizeDecimals = 3;
constexpr int kTimeDecimals = 6;
constexpr int kPixelDecimals = 3;

// Writes a scene point as a compact [u, v, h] array. WriteMotion writes its points as one flat
// list instead, without an array per point.
void Point(JsonWriter& json, const ScenePoint& p) {
    json.BeginArray(true);
    json.Number(p.u, kPlaceDecimals);
    json.Number(p.v, kPlaceDecimals);
    json.Number(p.h, kPlaceDecimals);
    json.EndArray();
}

// Writes `key` and a number to a thousandth. Besides pixel terms it also carries opacity.
void Pixels(JsonWriter& json, std::string_view key, double value) {
    json.Key(key);
    json.Number(value, kPixelDecimals);
}

// A constant length as its pixels; one that follows the scale as [factor, perScale, least, plus].
// A length of nothing is left out, unless it is `given` (a choice's, which stands for itself).
void WriteLength(JsonWriter& json, std::string_view key, const Length& length, bool given = false) {
    // Both terms zero means no length, which is skipped. For example, {factor 0, plus 0} is left
    // out as a figure's dx, but is written as 0 as a choice's dx.
    if (length.factor == 0.0 && length.plus == 0.0 && !given) {
        return;
    }
    json.Key(key);
    // With no factor the scale cannot change the length, so only `plus` goes out, as a bare
    // number: {factor 0, plus 4.5} gives 4.5.
    if (length.factor == 0.0) {
        json.Number(length.plus, kPixelDecimals);
        return;
    }
    // The four terms are positional, in the order the comment above gives.
    json.BeginArray(true);
    json.Number(length.factor, kPixelDecimals);
    json.Number(length.perScale, kSizeDecimals);
    json.Number(length.least, kPixelDecimals);
    json.Number(length.plus, kPixelDecimals);
    json.EndArray();
}

// An unset turn writes nothing. A set one is an object whose three numbers are always written and
// whose anchor appears only when it is non-empty.
void WriteTurn(JsonWriter& json, std::string_view key, const std::optional<Turn>& turn) {
    if (!turn) {
        return;
    }
    json.Key(key);
    json.BeginObject(true);
    Pixels(json, "plus", turn->plus);
    Pixels(json, "of", turn->of);
    Pixels(json, "offset", turn->offset);
    if (!turn->anchor.empty()) {
        json.Member("anchor", turn->anchor);
    }
    json.EndObject();
}

// Renders a paint into a standalone JSON string rather than into the main writer, so the text can
// serve as the key that merges identical paints. Colour is always present. Each other term appears
// only away from its default (opacity 1, zero width or font size, empty strings, false flags), so
// paints that differ only in unwritten terms give the same text.
std::string PaintJson(const Paint& paint) {
    return WrittenText([&paint](TextWriter& out) {
        JsonWriter json(out, JsonFor::PageScript);
        json.BeginObject(true);
        json.Member("colour", paint.colour);
        if (!paint.fill.empty()) {
            json.Member("fill", paint.fill);
        }
        if (paint.opacity != 1.0) {
            Pixels(json, "opacity", paint.opacity);
        }
        if (paint.width != 0.0) {
            Pixels(json, "width", paint.width);
        }
        if (!paint.dash.empty()) {
            json.Member("dash", paint.dash);
        }
        // haloWidth is written only together with a halo, so a width set without a halo is
        // dropped.
        if (!paint.halo.empty()) {
            json.Member("halo", paint.halo);
            Pixels(json, "haloWidth", paint.haloWidth);
        }
        if (paint.fontSize != 0.0) {
            Pixels(json, "fontSize", paint.fontSize);
        }
        if (paint.bold) {
            json.Member("bold", true);
        }
        if (paint.arrow) {
            json.Member("arrow", true);
        }
        json.EndObject();
    });
}

// Writes an optional index as an integer member, cast to int64, and writes nothing when it is
// unset.
void Index(JsonWriter& json, std::string_view key, const std::optional<std::size_t>& index) {
    if (index) {
        json.Key(key);
        json.Integer(static_cast<std::int64_t>(*index));
    }
}

// Writes figures into the shared writer while interning their paints. One instance serves both
// views so their paint indices are shared, and Paints() is complete only after the last Write.
class FigureWriter {
public:
    explicit FigureWriter(JsonWriter& json) : json_(json) {}

    // Shape, key and paint index are always written. A non-finite from or until is left out, as
    // are unset optionals, zero lift and empty lists.
    void Write(const Figure& f) {
        JsonWriter& json = json_;
        json.BeginObject(true);
        json.Member("shape", ShapeName(f.shape));
        json.Member("key", f.key);
        // PaintIndex may grow paints_; the index refers into the paints array that WriteFigures
        // writes after all figures.
        json.Member("paint", PaintIndex(f.paint));
        if (std::isfinite(f.from)) {
            json.Key("from");
            json.Number(f.from, kTimeDecimals);
        }
        if (std::isfinite(f.until)) {
            json.Key("until");
            json.Number(f.until, kTimeDecimals);
        }
        Index(json, "with", f.with);
        // Steps writes both "steps" and "choices", and only when the figure has steps.
        Steps(f);
        if (f.where != Figure::Where::Anywhere) {
            json.Member("where", f.where == Figure::Where::Inside ? "inside" : "outside");
        }
        if (f.yields) {
            json.Member("yields", true);
        }
        if (f.point) {
            json.Key("point");
            Point(json, *f.point);
        }
        Index(json, "motion", f.motion);
        if (f.lift != 0.0) {
            json.Key("lift");
            json.Number(f.lift, kPlaceDecimals);
        }
        Index(json, "aim", f.aim);
        Index(json, "at", f.at);
        if (f.atPointer) {
            json.Member("atPointer", true);
        }
        if (f.inset) {
            Pixels(json, "inset", *f.inset);
        }
        WriteLength(json, "dx", f.dx);
        WriteLength(json, "dy", f.dy);
        WriteTurn(json, "right", f.right);
        WriteTurn(json, "up", f.up);
        WriteLength(json, "size", f.size);
        WriteLength(json, "tall", f.tall);
        // grow is a pair, written as a plain two-number array.
        if (f.grow) {
            json.Key("grow");
            json.BeginArray();
            json.Number((*f.grow)[0], kPixelDecimals);
            json.Number((*f.grow)[1], kPixelDecimals);
            json.EndArray();
        }
        if (!f.corners.empty()) {
            json.Key("corners");
            json.BeginArray();
            for (const double corner : f.corners) {
                json.Number(corner, kPixelDecimals);
            }
            json.EndArray();
        }
        if (f.trail) {
            json.Member("trail", true);
        }
        if (f.line) {
            json.Member("line", true);
        }
        if (!f.points.empty()) {
            json.Key("points");
            json.BeginArray();
            for (const ScenePoint& p : f.points) {
                Point(json, p);
            }
            json.EndArray();
        }
        if (!f.text.empty()) {
            json.Member("text", f.text);
        }
        if (!f.anchor.empty()) {
            json.Member("anchor", f.anchor);
        }
        // The box goes out as [width, above, below].
        if (f.box) {
            json.Key("box");
            json.BeginArray();
            json.Number(f.box->width, kPixelDecimals);
            json.Number(f.box->above, kPixelDecimals);
            json.Number(f.box->below, kPixelDecimals);
            json.EndArray();
        }
        json.EndObject();
    }

    const std::vector<std::string>& Paints() const { return paints_; }

private:
    // Looks up the paint's JSON text in paintIndex_. A new text gets the next index,
    // paints_.size(), and is appended. For example, paints A, B, A yield 0, 1, 0, and paints_
    // holds two texts. The map and the vector stay in step: each map value is its text's position
    // in paints_.
    std::size_t PaintIndex(const Paint& paint) {
        std::string text = PaintJson(paint);
        const auto [at, added] = paintIndex_.emplace(text, paints_.size());
        if (added) {
            paints_.push_back(std::move(text));
        }
        return at->second;
    }

    // Steps that are never reached (the end of a projectile that flies on) are left out.
    void Steps(const Figure& f) {
        JsonWriter& json = json_;
        if (f.steps.empty()) {
            return;
        }
        json.Key("steps");
        json.BeginArray();
        for (const Figure::Step& step : f.steps) {
            // A skipped step shortens the written list relative to f.steps. Each kept step is
            // [time, choice index or null], where the index refers into "choices".
            if (!std::isfinite(step.time)) {
                continue;
            }
            json.BeginArray();
            json.Number(step.time, kTimeDecimals);
            if (step.choice) {
                json.Integer(static_cast<std::int64_t>(*step.choice));
            } else {
                json.Null();
            }
            json.EndArray();
        }
        json.EndArray();
        // Every choice is written, including those that only skipped steps refer to, so the
        // indices stay aligned with f.choices.
        json.Key("choices");
        json.BeginArray();
        for (const Choice& choice : f.choices) {
            json.BeginObject();
            if (choice.dx) {
                // given = true keeps a zero length in the output as 0.
                WriteLength(json, "dx", *choice.dx, true);
            }
            if (choice.dy) {
                WriteLength(json, "dy", *choice.dy, true);
            }
            if (!choice.anchor.empty()) {
                json.Member("anchor", choice.anchor);
            }
            if (choice.text) {
                json.Member("text", *choice.text);
            }
            if (choice.width) {
                Pixels(json, "width", *choice.width);
            }
            json.EndObject();
        }
        json.EndArray();
    }

    JsonWriter& json_;
    std::map<std::string, std::size_t> paintIndex_;
    std::vector<std::string> paints_;
};

// Writes times to the microsecond and the points as one flat list of u, v, h triples, so point n
// occupies entries 3n to 3n+2. Targets and aimLift appear only when they are non-empty or
// non-zero.
void WriteMotion(JsonWriter& json, const Motion& m) {
    json.BeginObject(true);
    json.Key("times");
    json.BeginArray();
    for (const double time : m.times) {
        json.Number(time, kTimeDecimals);
    }
    json.EndArray();
    json.Key("points");
    json.BeginArray();
    for (const ScenePoint& p : m.points) {
        json.Number(p.u, kPlaceDecimals);
        json.Number(p.v, kPlaceDecimals);
        json.Number(p.h, kPlaceDecimals);
    }
    json.EndArray();
    if (!m.targets.empty()) {
        json.Key("targets");
        json.BeginArray();
        for (const int target : m.targets) {
            json.Integer(target);
        }
        json.EndArray();
    }
    if (m.aimLift != 0.0) {
        json.Key("aimLift");
        json.Number(m.aimLift, kPlaceDecimals);
    }
    json.EndObject();
}

} // namespace

// An object must already be open, since this writes three keyed members into it.
void WriteFigures(JsonWriter& json, const Figures& figures) {
    json.Key("motions");
    json.BeginArray();
    for (const Motion& m : figures.motions) {
        WriteMotion(json, m);
    }
    json.EndArray();
    // A single writer for both views gives both views one shared paint table.
    FigureWriter writer(json);
    json.Key("figures");
    json.BeginObject();
    // Top comes first, then side, each as an array under its name.
    for (const View view : {View::Top, View::Side}) {
        json.Key(view == View::Top ? "top" : "side");
        json.BeginArray();
        for (const Figure& f : figures.Of(view)) {
            writer.Write(f);
        }
        json.EndArray();
    }
    json.EndObject();
    // After the figures that use them: each distinct paint once, by its index.
    json.Key("paints");
    json.BeginArray();
    for (const std::string& paint : writer.Paints()) {
        // Each entry is already JSON text from PaintJson, so it goes out through Written rather
        // than Member.
        json.Written(paint);
    }
    json.EndArray();
}

} // namespace sandbox
