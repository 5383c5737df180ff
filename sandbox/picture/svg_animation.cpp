#include "sandbox/picture/svg_animation.h"

#include <algorithm>
#include <cmath>

#include "sandbox/common/text.h"
#include "sandbox/picture/drawing.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/svg_builder.h"
#include "sandbox/picture/svg_items.h"

namespace sandbox {
namespace {

// How far a figure may stray from where the picture of that moment draws it, in pixels, before
// its path gets another keyframe: below what the eye tells apart, and the SVG's own tenths.
constexpr double kTolerance = 0.1;

// A mask lets through what it paints white.
constexpr const char* kMaskShows = "#ffffff";

// A number without the zeros that end its fraction: "0.25", "3".
std::string Trimmed(double value, int digits) {
    std::string text = Fixed(value, digits);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text == "-0" ? "0" : text;
}

// A pixel value as the picture writes it (Px), as a number.
double Written(double value) {
    return std::round(value * 10.0) / 10.0;
}

// An element written whole ("<path .../>\n"), with children put inside it.
std::string Holding(const std::string& element, const std::string& children) {
    const std::size_t end = element.rfind("/>");
    const std::string name = element.substr(1, element.find_first_of(" />") - 1);
    return element.substr(0, end) + ">" + children + "</" + name + ">\n";
}

// The distance from point k to the segment from point a to point b.
double OffSegment(const std::vector<double>& p, std::size_t k, std::size_t a, std::size_t b) {
    const double ux = p[2 * b] - p[2 * a], uy = p[2 * b + 1] - p[2 * a + 1];
    const double wx = p[2 * k] - p[2 * a], wy = p[2 * k + 1] - p[2 * a + 1];
    const double length = ux * ux + uy * uy;
    const double s = length > 0.0 ? std::clamp((wx * ux + wy * uy) / length, 0.0, 1.0) : 0.0;
    return PlaneLength(wx - s * ux, wy - s * uy);
}

// A trail's whole path as the animation writes it: only the points that keep every other one
// within the tolerance of it (a flight of a thousand updates is mostly straight), in tenths of a
// pixel; and, for a length along the path itself, how far along the path as written that is.
class WrittenPath {
public:
    WrittenPath(const std::vector<double>& p, double dx, double dy) {
        const std::size_t n = p.size() / 2;
        std::vector<bool> kept(n, false);
        kept.front() = kept.back() = true;
        std::vector<std::pair<std::size_t, std::size_t>> spans{{0, n - 1}};
        while (!spans.empty()) {
            const auto [a, b] = spans.back();
            spans.pop_back();
            std::size_t farthest = a;
            double off = kTolerance;
            for (std::size_t k = a + 1; k < b; ++k) {
                if (const double d = OffSegment(p, k, a, b); d > off) {
                    farthest = k;
                    off = d;
                }
            }
            if (farthest != a) {
                kept[farthest] = true;
                spans.push_back({a, farthest});
                spans.push_back({farthest, b});
            }
        }
        // Each point's place along the path as written: on the segment between the points kept
        // around it, where it comes nearest.
        std::vector<double> written(n, 0.0);
        along_.assign(n, 0.0);
        std::size_t previous = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0) {
                along_[k] = along_[k - 1] +
                            PlaneLength(p[2 * k] - p[2 * k - 2], p[2 * k + 1] - p[2 * k - 1]);
            }
            if (!kept[k]) {
                continue;
            }
            points_.push_back(p[2 * k]);
            points_.push_back(p[2 * k + 1]);
            if (k > 0) {
                const double x0 = Written(p[2 * previous] + dx),
                             y0 = Written(p[2 * previous + 1] + dy);
                const double x1 = Written(p[2 * k] + dx), y1 = Written(p[2 * k + 1] + dy);
                const double ux = p[2 * k] - p[2 * previous],
                             uy = p[2 * k + 1] - p[2 * previous + 1];
                const double length = ux * ux + uy * uy;
                const double segment = PlaneLength(x1 - x0, y1 - y0);
                for (std::size_t i = previous + 1; i <= k; ++i) {
                    const double wx = p[2 * i] - p[2 * previous],
                                 wy = p[2 * i + 1] - p[2 * previous + 1];
                    const double s =
                        length > 0.0 ? std::clamp((wx * ux + wy * uy) / length, 0.0, 1.0) : 1.0;
                    written[i] = std::max(written[i - 1], written[previous] + s * segment);
                }
            }
            previous = k;
        }
        written_ = std::move(written);
    }

    // The points written, unshifted.
    const std::vector<double>& Points() const { return points_; }
    double Length() const { return written_.back(); }

    double Along(double length) const {
        const auto next = std::upper_bound(along_.begin(), along_.end(), length);
        if (next == along_.begin()) {
            return 0.0;
        }
        if (next == along_.end()) {
            return written_.back();
        }
        const std::size_t k = static_cast<std::size_t>(next - along_.begin()) - 1;
        const double s = (length - along_[k]) / (along_[k + 1] - along_[k]);
        return written_[k] + (written_[k + 1] - written_[k]) * s;
    }

private:
    std::vector<double> points_;
    std::vector<double> along_;   // each point's length along the path itself
    std::vector<double> written_; // and along the path as written
};

} // namespace

AnimationTooLarge::AnimationTooLarge()
    : std::runtime_error("the animated picture of this scenario would take more than 2 MiB (" +
                         Grouped(kMostAnimatedBytes) + " bytes), the most an animated picture " +
                         "may take: fewer projectiles, a shorter duration or a longer timeStep " +
                         "make it smaller; --svg and --html draw any scenario") {}

SvgAnimation::SvgAnimation(const Scene& scene)
    : duration_(scene.duration), seconds_(std::min(scene.duration, kAtGameSpeed)) {
    const Figures figures = MomentFigures(scene);
    for (const View view : {View::Top, View::Side}) {
        FigureReader reader(figures, FittedView(scene, view));
        std::vector<Followed>& followed = view == View::Top ? top_ : side_;
        for (std::size_t i = 0; i < reader.Count(); ++i) {
            std::vector<TrackRun> runs = FollowFigure(reader, figures, i, duration_, kTolerance);
            if (!runs.empty()) {
                followed.push_back({i, reader.Of(i).trail, std::move(runs)});
            }
        }
    }
}

std::vector<double> SvgAnimation::Clock() const {
    const double every = RoundStep(duration_ / seconds_);
    std::vector<double> ticks;
    for (double k = 0.0; k * every < duration_; k += 1.0) {
        ticks.push_back(k * every);
    }
    return ticks;
}

std::string SvgAnimation::Time(double gameTime) const {
    return Trimmed(gameTime * seconds_ / duration_, 4) + "s";
}

std::string SvgAnimation::Timing(double from, double until) const {
    return " begin=\"" + Time(from) + "\" dur=\"" + Time(until - from) + "\"";
}

std::string SvgAnimation::WhilePlaying(bool shown) const {
    return std::string("<set attributeName=\"display\" to=\"") + (shown ? "inline" : "none") +
           "\"" + Timing(0.0, duration_) + "/>";
}

std::string SvgAnimation::During(double from, double until) const {
    return "<set attributeName=\"display\" to=\"inline\"" + Timing(from, until) + "/>";
}

std::string SvgAnimation::FillUntil(double time, std::string_view fill) const {
    if (time <= 0.0) {
        return "";
    }
    return "<set attributeName=\"fill\" to=\"" + XmlText(fill) + "\"" +
           Timing(0.0, std::min(time, duration_)) + "/>";
}

void SvgAnimation::Marks(std::string& out, View view, double dx, double dy) const {
    Write(out, view, false, dx, dy);
}

void SvgAnimation::Texts(std::string& out, View view, double dx, double dy) const {
    Write(out, view, true, dx, dy);
}

void SvgAnimation::Write(std::string& out, View view, bool texts, double dx, double dy) const {
    const std::string name = view == View::Top ? "top" : "side";
    for (const Followed& followed : view == View::Top ? top_ : side_) {
        for (std::size_t r = 0; r < followed.runs.size(); ++r) {
            const TrackRun& run = followed.runs[r];
            if ((run.look.shape == Shape::Text) == texts && run.until > run.from) {
                const std::string id =
                    name + "-" + std::to_string(followed.figure) + "-" + std::to_string(r);
                WriteRun(out, id, followed, run, dx, dy);
            }
        }
    }
}

// One run: an element as the still picture writes it, shown over the run's time, moved along its
// keyframes; a trail's whole path, drawn as far as its end has come; a line's ends moved.
void SvgAnimation::WriteRun(std::string& out, const std::string& id, const Followed& followed,
                            const TrackRun& run, double dx, double dy) const {
    const std::vector<TrackKey>& keys = run.keys;
    std::string times;
    for (const TrackKey& key : keys) {
        times +=
            (times.empty() ? "" : ";") + Trimmed((key.time - run.from) / (run.until - run.from), 5);
    }
    const std::string animate =
        "\" keyTimes=\"" + times + "\"" + Timing(run.from, run.until) + " fill=\"freeze\"/>";
    const bool always = run.from <= 0.0 && run.until >= duration_;
    const std::string shown = always ? "" : During(run.from, run.until);
    const std::string hidden = always ? "" : " display=\"none\"";
    const DrawItem& look = run.look;

    if (followed.trail) {
        // The whole path, its stroke dashed once: drawn for as far as the end has come, the rest a
        // gap. Its own dash (a projectile never steered) is kept by drawing it through a mask
        // dashed so instead.
        const WrittenPath written(look.points, dx, dy);
        DrawItem whole = look;
        whole.points = written.Points();
        const double length = Written(written.Length() + 1.0);
        std::string offsets;
        for (const TrackKey& key : keys) {
            offsets += (offsets.empty() ? "" : ";") + Px(length - written.Along(key.values[0]));
        }
        const std::string dash = " stroke-dasharray=\"" + Px(length) + " " + Px(length) +
                                 "\" stroke-dashoffset=\"" + Px(length) + "\"";
        const std::string reveal =
            "<animate attributeName=\"stroke-dashoffset\" values=\"" + offsets + animate;
        std::string path;
        WriteSvgMarks(path, {whole}, dx, dy);
        if (look.paint.dash.empty()) {
            out += "<g" + dash + hidden + ">" + shown + reveal + "\n" + path + "</g>\n";
        } else {
            out += "<mask id=\"reveal-" + id + "\" maskUnits=\"userSpaceOnUse\"><path d=\"" +
                   SvgPathData(whole.points, dx, dy) + "\" fill=\"none\" stroke=\"" + kMaskShows +
                   "\" stroke-width=\"" + Px(2.0 * look.paint.width) + "\"" + dash + ">" + reveal +
                   "</path></mask>\n";
            out += "<g mask=\"url(#reveal-" + id + ")\"" + hidden + ">" + shown + "\n" + path +
                   "</g>\n";
        }
        return;
    }

    std::string element;
    if (look.shape == Shape::Text) {
        WriteSvgTexts(element, {look}, dx, dy);
    } else {
        WriteSvgMarks(element, {look}, dx, dy);
    }
    bool moves = false;
    for (const TrackKey& key : keys) {
        moves = moves || key.values != keys.front().values;
    }
    std::string motion;
    if (moves && look.shape == Shape::Path) {
        // A line from a projectile to its aim point: both ends move.
        std::string values;
        for (const TrackKey& key : keys) {
            values += (values.empty() ? "" : ";") + SvgPathData(key.values, dx, dy);
        }
        element = Holding(element, "<animate attributeName=\"d\" values=\"" + values + animate);
    } else if (moves) {
        // Moved from where it is written, to within the tolerance and the SVG's tenths.
        const double x0 = Written(look.x + dx), y0 = Written(look.y + dy);
        std::string values;
        for (const TrackKey& key : keys) {
            values += (values.empty() ? "" : ";") + Px(key.values[0] + dx - x0) + "," +
                      Px(key.values[1] + dy - y0);
        }
        motion = "<animateMotion calcMode=\"linear\" values=\"" + values + animate;
    }
    if (always && motion.empty()) {
        out += element;
    } else {
        out += "<g" + hidden + ">" + shown + motion + "\n" + element + "</g>\n";
    }
}

} // namespace sandbox
