#include "sandbox/picture/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "sandbox/common/text.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/scene_layout.h"
#include "sandbox/picture/svg_builder.h"
#include "sandbox/report/story.h"

namespace sandbox {
namespace {

constexpr double kLeft = 70.0;
constexpr std::size_t kDescriptionChars = 140;
constexpr double kPanelGap = 64.0;
constexpr double kColumnGap = 36.0;
constexpr double kColumnWidth = 390.0;
constexpr std::size_t kStoryChars = 60;

const char* const kHitColour = "#d62728";
const char* const kTargetedColour = "#ff7f0e";
const char* const kPassedColour = "#9e9e9e";
const char* const kPlayerColour = "#1a2f5e";
const char* const kPalette[] = {"#1f77b4", "#2ca02c", "#9467bd", "#8c564b", "#e377c2",
                                "#17becf", "#bcbd22", "#393b79", "#637939", "#7b4173"};

const char* Colour(int projectile) {
    constexpr std::size_t n = sizeof kPalette / sizeof kPalette[0];
    return kPalette[static_cast<std::size_t>(projectile - 1) % n];
}

class Picture {
public:
    explicit Picture(const Report& report)
        : playback_(*report.playback), report_(report), layout_(LayOutScene(report)),
          frame_(layout_.axes) {
        hitPlaces_.resize(playback_.actors.size());
        for (const FlightRecord& p : playback_.projectiles) {
            if (p.state == sim::ProjectileState::Hit && p.hitActor) {
                hitPlaces_[*p.hitActor].push_back(p.hitActorPosition);
            }
        }
        FitFrame();
    }

    std::string Draw() {
        const double width = kLeft + plotWidth_ + kColumnGap + kColumnWidth + 20.0;
        std::string body;
        Title(body);
        Panel(body, "top", "Top view: from above, the player looking right", topY_, topHeight_,
              "left of the player");
        Panel(body, "side", "Side view: height against distance ahead", sideY_, sideHeight_,
              "height");
        const double columnBottom = Column(body, kLeft + plotWidth_ + kColumnGap);
        const double height = std::max(sideY_ + sideHeight_ + 56.0, columnBottom + 20.0);

        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(width) + "\" height=\"" +
               Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
               "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\">\n";
        out += "<defs>\n";
        out += "<clipPath id=\"clip-top\"><rect x=\"" + Px(kLeft) + "\" y=\"" + Px(topY_) +
               "\" width=\"" + Px(plotWidth_) + "\" height=\"" + Px(topHeight_) +
               "\"/></clipPath>\n";
        out += "<clipPath id=\"clip-side\"><rect x=\"" + Px(kLeft) + "\" y=\"" + Px(sideY_) +
               "\" width=\"" + Px(plotWidth_) + "\" height=\"" + Px(sideHeight_) +
               "\"/></clipPath>\n";
        out += "<marker id=\"walk\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
               "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" "
               "fill=\"#777777\"/></marker>\n";
        out += "</defs>\n";
        out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        out += body;
        out += "</svg>\n";
        return out;
    }

private:
    ActorOutcome Outcome(std::size_t i) const {
        return i < report_.actors.size() ? report_.actors[i].outcome : ActorOutcome::PassedOver;
    }

    const std::string& Note(std::size_t i) const {
        static const std::string none;
        return i < report_.actors.size() ? report_.actors[i].note : none;
    }

    // Says what the picture leaves out; empty when it leaves out nothing.
    std::string LeftOut() const { return LeftOutNote(layout_); }

    static const char* OutcomeColour(ActorOutcome outcome) {
        switch (outcome) {
        case ActorOutcome::Hit:
            return kHitColour;
        case ActorOutcome::Targeted:
            return kTargetedColour;
        case ActorOutcome::PassedOver:
            return kPassedColour;
        }
        return kPassedColour;
    }

    // ----- Frame ---------------------------------------------------------------------------

    void FitFrame() {
        const PlotFrame& plot = layout_.frame;
        u_ = plot.u;
        v_ = plot.v;
        h_ = plot.h;
        scale_ = plot.scale;
        plotWidth_ = plot.plotWidth;
        const double noteLines = LeftOut().empty() ? 0.0 : 1.0;
        topY_ = 52.0 + 17.0 * (static_cast<double>(DescriptionLines().size()) + noteLines) + 44.0;
        topHeight_ = plot.TopHeight();
        sideY_ = topY_ + topHeight_ + kPanelGap;
        sideHeight_ = plot.SideHeight();
    }

    std::vector<std::string> DescriptionLines() const {
        const std::string& description = report_.scenario().description;
        return description.empty() ? std::vector<std::string>()
                                   : Wrap(description, kDescriptionChars);
    }

    double X(double u) const { return kLeft + (u - u_.low) * scale_; }
    double TopY(double v) const { return topY_ + (v_.high - v) * scale_; }
    double SideY(double h) const { return sideY_ + (h_.high - h) * scale_; }

    double GridStep() const { return NiceStep(u_.Size() / 10.0); }

    // ----- Drawing -------------------------------------------------------------------------

    void Title(std::string& out) const {
        out += "<text x=\"" + Px(kLeft) +
               "\" y=\"30\" font-size=\"20\" font-weight=\"bold\">Veerbolt sandbox: " +
               XmlText(report_.scenario().name) + "</text>\n";
        double y = 52.0;
        for (const std::string& line : DescriptionLines()) {
            out += "<text x=\"" + Px(kLeft) + "\" y=\"" + Px(y) +
                   "\" font-size=\"13\" fill=\"#444444\">" + XmlText(line) + "</text>\n";
            y += 17.0;
        }
        if (const std::string leftOut = LeftOut(); !leftOut.empty()) {
            out += SvgElement("text",
                              {{"x", Px(kLeft)},
                               {"y", Px(y)},
                               {"id", "left-out"},
                               {"font-size", "12"},
                               {"fill", "#666666"}},
                              leftOut);
            y += 17.0;
        }
        out += "<text x=\"" + Px(kLeft) + "\" y=\"" + Px(y + 1.0) +
               "\" font-size=\"12\" fill=\"#666666\">" + Fixed(report_.scenario().duration, 2) +
               " s of game time; grid every " + Short(GridStep()) + " units</text>\n";
    }

    void Panel(std::string& out, const std::string& view, const std::string& title, double y,
               double height, const std::string& axis) {
        const bool top = view == "top";
        out += "<g id=\"" + view + "-view\">\n";
        out += "<text x=\"" + Px(kLeft) + "\" y=\"" + Px(y - 9.0) +
               "\" font-size=\"14\" font-weight=\"bold\">" + XmlText(title) + "</text>\n";
        out += "<rect x=\"" + Px(kLeft) + "\" y=\"" + Px(y) + "\" width=\"" + Px(plotWidth_) +
               "\" height=\"" + Px(height) + "\" fill=\"#fbfbf8\" stroke=\"#bbbbbb\"/>\n";
        Grid(out, top, y, height);
        out += "<text x=\"" + Px(kLeft + plotWidth_) + "\" y=\"" + Px(y + height + 28.0) +
               "\" text-anchor=\"end\" fill=\"#666666\">distance ahead of the player</text>\n";
        out += "<text transform=\"translate(" + Px(kLeft - 46.0) + "," + Px(y + height / 2.0) +
               ") rotate(-90)\" text-anchor=\"middle\" fill=\"#666666\">" + XmlText(axis) +
               "</text>\n";

        out += "<g clip-path=\"url(#clip-" + view + ")\">\n";
        for (std::size_t i = 1; i < playback_.actors.size(); ++i) {
            top ? TopActor(out, i) : SideActor(out, i);
        }
        top ? TopPlayer(out) : SidePlayer(out);
        labels_.clear();
        for (const FlightRecord& p : playback_.projectiles) {
            Trajectory(out, p, top);
        }
        out += "</g>\n";
        for (std::size_t i = 1; i < playback_.actors.size(); ++i) {
            ActorLabel(out, i, top);
            OutlierMark(out, i, top);
        }
        out += "</g>\n";
    }

    void Grid(std::string& out, bool top, double y, double height) const {
        const double step = GridStep();
        const Range& vertical = top ? v_ : h_;
        out += "<g stroke=\"#e6e6e6\" stroke-width=\"1\">\n";
        for (const double u : Multiples(u_, step)) {
            out += "<line x1=\"" + Px(X(u)) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(X(u)) +
                   "\" y2=\"" + Px(y + height) + "\"/>\n";
        }
        for (const double w : Multiples(vertical, step)) {
            const double py = top ? TopY(w) : SideY(w);
            out += "<line x1=\"" + Px(kLeft) + "\" y1=\"" + Px(py) + "\" x2=\"" +
                   Px(kLeft + plotWidth_) + "\" y2=\"" + Px(py) + "\"/>\n";
        }
        out += "</g>\n<g fill=\"#888888\" font-size=\"10\">\n";
        for (const double u : Multiples(u_, step)) {
            out += "<text x=\"" + Px(X(u)) + "\" y=\"" + Px(y + height + 13.0) +
                   "\" text-anchor=\"middle\">" + Fixed(u, 0) + "</text>\n";
        }
        for (const double w : Multiples(vertical, step)) {
            const double py = top ? TopY(w) : SideY(w);
            out += "<text x=\"" + Px(kLeft - 5.0) + "\" y=\"" + Px(py + 3.5) +
                   "\" text-anchor=\"end\">" + Fixed(w, 0) + "</text>\n";
        }
        out += "</g>\n";
    }

    static bool Moves(const ActorRecord& a) {
        return a.start.x != a.end.x || a.start.y != a.end.y || a.start.z != a.end.z;
    }

    // A walking actor that was hit is drawn, solid, where each hit found it; where it started is
    // then only an outline.
    bool HitAway(std::size_t i) const {
        return Moves(playback_.actors[i]) && !hitPlaces_[i].empty();
    }

    // An outlier is drawn where the view holds it (the side view may) and marked at the edge
    // where it does not, as on the replay page.
    bool OutOfFrame(std::size_t i, bool top) const {
        if (!layout_.actors[i].outlier) {
            return false;
        }
        const sim::Vec3 p = playback_.actors[i].start;
        return !(u_.low <= frame_.U(p) && frame_.U(p) <= u_.high) ||
               (top ? !(v_.low <= frame_.V(p) && frame_.V(p) <= v_.high)
                    : !(h_.low <= PlayerAxes::H(p) && PlayerAxes::H(p) <= h_.high));
    }

    void TopActor(std::string& out, std::size_t i) const {
        if (!layout_.actors[i].drawn || OutOfFrame(i, true)) {
            return;
        }
        const ActorRecord& a = playback_.actors[i];
        const char* colour = OutcomeColour(Outcome(i));
        const double r = std::max(playback_.Desc(i).radius * scale_, 5.0);
        auto disc = [&](sim::Vec3 p, const char* fill) {
            out += "<circle cx=\"" + Px(X(frame_.U(p))) + "\" cy=\"" + Px(TopY(frame_.V(p))) +
                   "\" r=\"" + Px(r) + "\" fill=\"" + fill + "\" fill-opacity=\"0.55\" stroke=\"" +
                   colour + "\" stroke-width=\"1.5\"/>\n";
        };
        if (Moves(a)) {
            out += "<line x1=\"" + Px(X(frame_.U(a.start))) + "\" y1=\"" +
                   Px(TopY(frame_.V(a.start))) + "\" x2=\"" + Px(X(frame_.U(a.end))) + "\" y2=\"" +
                   Px(TopY(frame_.V(a.end))) +
                   "\" stroke=\"#777777\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\" "
                   "marker-end=\"url(#walk)\"/>\n";
            out += "<circle cx=\"" + Px(X(frame_.U(a.end))) + "\" cy=\"" +
                   Px(TopY(frame_.V(a.end))) + "\" r=\"" + Px(r) + "\" fill=\"none\" stroke=\"" +
                   colour + "\" stroke-dasharray=\"3 3\"/>\n";
            WalkTicks(out, a, playback_.Desc(i).velocity);
        }
        disc(a.start, HitAway(i) ? "none" : colour);
        if (HitAway(i)) {
            for (const sim::Vec3 place : hitPlaces_[i]) {
                disc(place, colour);
            }
        }
    }

    // Where a walking actor is at whole seconds, so that a chase can be read off the picture.
    void WalkTicks(std::string& out, const ActorRecord& a, sim::Vec3 velocity) const {
        const double duration = playback_.scenario.duration;
        const double every = std::max(1.0, NiceStep(duration / 10.0));
        for (double t = every; t < duration; t += every) {
            const sim::Vec3 p{static_cast<float>(a.start.x + velocity.x * t),
                              static_cast<float>(a.start.y + velocity.y * t),
                              static_cast<float>(a.start.z + velocity.z * t)};
            const double x = X(frame_.U(p));
            const double y = TopY(frame_.V(p));
            out +=
                "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"2.5\" fill=\"#777777\"/>\n";
            out += "<text x=\"" + Px(x + 5.0) + "\" y=\"" + Px(y - 4.0) +
                   "\" font-size=\"9.5\" fill=\"#777777\">" + Fixed(t, 0) + " s</text>\n";
        }
    }

    void SideActor(std::string& out, std::size_t i) const {
        if (!layout_.actors[i].drawn || OutOfFrame(i, false)) {
            return;
        }
        const ActorRecord& a = playback_.actors[i];
        const sim::ActorDesc& desc = playback_.Desc(i);
        const char* colour = OutcomeColour(Outcome(i));
        auto body = [&](sim::Vec3 p, const char* fill, bool dashed) {
            const double w = std::max(desc.radius * 2.0 * scale_, 6.0);
            const double x = X(frame_.U(p)) - w / 2.0;
            const double top = SideY(PlayerAxes::H(p) + desc.height);
            out += "<rect x=\"" + Px(x) + "\" y=\"" + Px(top) + "\" width=\"" + Px(w) +
                   "\" height=\"" + Px(SideY(PlayerAxes::H(p)) - top) + "\" fill=\"" + fill +
                   "\" fill-opacity=\"0.55\" stroke=\"" + colour +
                   (dashed ? "\" stroke-dasharray=\"3 3\"" : "\"") + "/>\n";
        };
        if (Moves(a)) {
            body(a.end, "none", true);
        }
        body(a.start, HitAway(i) ? "none" : colour, false);
        if (HitAway(i)) {
            for (const sim::Vec3 place : hitPlaces_[i]) {
                body(place, colour, false);
            }
        }
    }

    void TopPlayer(std::string& out) const {
        const double x = X(0.0);
        const double y = TopY(0.0);
        out += "<path d=\"M" + Px(x + 14.0) + "," + Px(y) + " L" + Px(x - 8.0) + "," + Px(y - 9.0) +
               " L" + Px(x - 8.0) + "," + Px(y + 9.0) + " z\" fill=\"" + kPlayerColour + "\"/>\n";
        out += "<text x=\"" + Px(x - 4.0) + "\" y=\"" + Px(y + 24.0) +
               "\" font-weight=\"bold\" fill=\"" + kPlayerColour + "\">player</text>\n";
    }

    void SidePlayer(std::string& out) const {
        const double z = frame_.origin.z;
        const double w = std::max(80.0 * scale_, 6.0);
        out += "<rect x=\"" + Px(X(0.0) - w / 2.0) + "\" y=\"" + Px(SideY(z + kPlayerHeight)) +
               "\" width=\"" + Px(w) + "\" height=\"" + Px(kPlayerHeight * scale_) + "\" fill=\"" +
               kPlayerColour + "\"/>\n";
        out += "<text x=\"" + Px(X(0.0) - 4.0) + "\" y=\"" + Px(SideY(z) + 14.0) +
               "\" font-weight=\"bold\" fill=\"" + kPlayerColour + "\">player</text>\n";
    }

    void ActorLabel(std::string& out, std::size_t i, bool top) const {
        const ActorLayout& layout = layout_.actors[i];
        // An outlier the view holds anyway has no place of its own for its name: it goes right.
        const std::optional<LabelSide> side = layout.outlier ? std::optional(LabelSide::Right)
                                              : top          ? layout.top
                                                             : layout.side;
        if (!layout.drawn || OutOfFrame(i, top) || !side) {
            return;
        }
        const ActorRecord& a = playback_.actors[i];
        const sim::ActorDesc& desc = playback_.Desc(i);
        const double r = std::max(desc.radius * scale_, 5.0);
        const double x = X(frame_.U(a.start));
        const double y = top ? TopY(frame_.V(a.start)) : SideY(a.start.z + desc.height);
        const LabelOffset offset =
            OffsetOf(*side, top ? r : std::max(r, 3.0), LabelWidth(desc.name.size()), top);
        const std::string anchor = offset.endAnchored ? "font-weight=\"bold\" text-anchor=\"end\""
                                                      : "font-weight=\"bold\"";
        out += HaloText(x + offset.dx, y + offset.dy, anchor, "#000000", desc.name);
        if (top && !Note(i).empty() && Outcome(i) == ActorOutcome::PassedOver) {
            const std::string note = offset.endAnchored ? "font-size=\"10.5\" text-anchor=\"end\""
                                                        : "font-size=\"10.5\"";
            out += HaloText(x + offset.dx, y + offset.dy + 13.0, note, "#555555", Note(i));
        }
    }

    // An actor too far off for the frame: a marker at the edge, toward it, with its distance.
    void OutlierMark(std::string& out, std::size_t i, bool top) const {
        const ActorLayout& layout = layout_.actors[i];
        if (!layout.drawn || !OutOfFrame(i, top)) {
            return;
        }
        const ActorRecord& a = playback_.actors[i];
        const double low = top ? topY_ : sideY_;
        const double high = low + (top ? topHeight_ : sideHeight_);
        const double x = std::clamp(X(frame_.U(a.start)), kLeft + 6.0, kLeft + plotWidth_ - 6.0);
        const double y = std::clamp(top ? TopY(frame_.V(a.start)) : SideY(PlayerAxes::H(a.start)),
                                    low + 6.0, high - 6.0);
        out += "<path class=\"outlier\" d=\"M" + Px(x + 6.0) + "," + Px(y) + " L" + Px(x) + "," +
               Px(y - 6.0) + " L" + Px(x - 6.0) + "," + Px(y) + " L" + Px(x) + "," + Px(y + 6.0) +
               " z\" fill=\"" + kPassedColour + "\"/>\n";
        const bool right = x > kLeft + plotWidth_ / 2.0;
        const std::string style =
            right ? "font-size=\"10.5\" text-anchor=\"end\"" : "font-size=\"10.5\"";
        out += HaloText(
            x + (right ? -9.0 : 9.0), y + (y < (low + high) / 2.0 ? 14.0 : -6.0), style, "#555555",
            playback_.Name(i) + " " + Grouped(static_cast<std::size_t>(layout.distance)) + " away");
    }

    bool Steered(const FlightRecord& p) const {
        return !report_.projectiles[static_cast<std::size_t>(p.id - 1)].steered.empty();
    }

    // Where a miss is marked: where it was last seen, or where it leaves the picture for good.
    std::pair<double, double> MissMark(const FlightRecord& p, bool top) const {
        const double left = kLeft;
        const double right = kLeft + plotWidth_;
        const double low = top ? topY_ : sideY_;
        const double high = low + (top ? topHeight_ : sideHeight_);
        std::vector<std::pair<double, double>> points{
            {X(frame_.U(p.launch)),
             top ? TopY(frame_.V(p.launch)) : SideY(PlayerAxes::H(p.launch))}};
        for (const FlightPoint& r : p.track) {
            points.emplace_back(X(frame_.U(r.position)), top ? TopY(frame_.V(r.position))
                                                             : SideY(PlayerAxes::H(r.position)));
        }
        auto inside = [&](const std::pair<double, double>& q) {
            return q.first >= left && q.first <= right && q.second >= low && q.second <= high;
        };
        std::size_t last = points.size();
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (inside(points[i])) {
                last = i;
            }
        }
        if (last == points.size() || last + 1 == points.size()) {
            const auto& end = points.back();
            return {std::clamp(end.first, left + 6.0, right - 6.0),
                    std::clamp(end.second, low + 6.0, high - 6.0)};
        }
        // The step that leaves: cut it at the first border it crosses.
        const auto [x0, y0] = points[last];
        const auto [x1, y1] = points[last + 1];
        double t = 1.0;
        auto cut = [&](double from, double to, double border) {
            if ((to - border) * (from - border) < 0.0) {
                t = std::min(t, (border - from) / (to - from));
            }
        };
        cut(x0, x1, left);
        cut(x0, x1, right);
        cut(y0, y1, low);
        cut(y0, y1, high);
        return {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t};
    }

    void Trajectory(std::string& out, const FlightRecord& p, bool top) {
        auto point = [&](sim::Vec3 position) {
            return Px(X(frame_.U(position))) + "," +
                   Px(top ? TopY(frame_.V(position)) : SideY(PlayerAxes::H(position)));
        };
        std::string d = "M" + point(p.launch);
        for (const FlightPoint& r : p.track) {
            d += " L" + point(r.position);
        }
        const char* colour = Colour(p.id);
        out += "<path class=\"trajectory\" data-projectile=\"" + std::to_string(p.id) + "\" d=\"" +
               d + "\" fill=\"none\" stroke=\"" + colour +
               "\" stroke-width=\"2.2\" stroke-linejoin=\"round\"" +
               (Steered(p) ? "" : " stroke-dasharray=\"9 5\"") + "/>\n";

        const sim::Vec3 end = p.track.empty() ? p.launch : p.track.back().position;
        double x = X(frame_.U(end));
        double y = top ? TopY(frame_.V(end)) : SideY(PlayerAxes::H(end));
        if (p.state == sim::ProjectileState::Hit) {
            out += "<path d=\"M" + Px(x - 6) + "," + Px(y - 6) + " L" + Px(x + 6) + "," +
                   Px(y + 6) + " M" + Px(x - 6) + "," + Px(y + 6) + " L" + Px(x + 6) + "," +
                   Px(y - 6) + "\" stroke=\"#ffffff\" stroke-width=\"5\"/>\n";
            out += "<path d=\"M" + Px(x - 6) + "," + Px(y - 6) + " L" + Px(x + 6) + "," +
                   Px(y + 6) + " M" + Px(x - 6) + "," + Px(y + 6) + " L" + Px(x + 6) + "," +
                   Px(y - 6) + "\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>\n";
        } else {
            const auto [ex, ey] = MissMark(p, top);
            x = ex;
            y = ey;
            out += "<circle cx=\"" + Px(x) + "\" cy=\"" + Px(y) + "\" r=\"5\" fill=\"#ffffff\" " +
                   "stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
        }
        // The projectile's number beside its end, moved down until it no longer covers another.
        // The slack keeps a label placed exactly one line below another from counting as covering
        // it after rounding, which would move it by nothing, forever.
        double ly = y - 8.0;
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [px, py] : labels_) {
                if (std::fabs(px - x) < 16.0 && std::fabs(py - ly) < 13.0 - 1.0e-6) {
                    ly = py + 13.0;
                    moved = true;
                }
            }
        }
        labels_.emplace_back(x, ly);
        // Left of the mark when the right of it is outside the picture.
        const double lx = x + 20.0 > kLeft + plotWidth_ ? x - 16.0 : x + 8.0;
        out += HaloText(lx, ly, "font-weight=\"bold\"", colour, std::to_string(p.id));
    }

    // ----- Legend and story ----------------------------------------------------------------

    double Column(std::string& out, double x) const {
        double y = topY_ - 9.0;
        out += "<g id=\"legend\">\n";
        out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) +
               "\" font-size=\"14\" font-weight=\"bold\">Legend</text>\n";
        y += 20.0;
        auto row = [&](const std::string& symbol, const std::string& text) {
            out += symbol;
            out += "<text x=\"" + Px(x + 30.0) + "\" y=\"" + Px(y + 4.0) + "\">" + XmlText(text) +
                   "</text>\n";
            y += 19.0;
        };
        auto dot = [&](const char* colour) {
            return "<circle cx=\"" + Px(x + 10.0) + "\" cy=\"" + Px(y) + "\" r=\"6\" fill=\"" +
                   colour + "\" fill-opacity=\"0.55\" stroke=\"" + colour + "\"/>\n";
        };
        row("<path d=\"M" + Px(x + 18.0) + "," + Px(y) + " L" + Px(x + 2.0) + "," + Px(y - 7.0) +
                " L" + Px(x + 2.0) + "," + Px(y + 7.0) + " z\" fill=\"" + kPlayerColour + "\"/>\n",
            "the player, looking right");
        row(dot(kHitColour), "actor hit by a projectile");
        row(dot(kTargetedColour), "actor targeted, not hit");
        row(dot(kPassedColour), "actor passed over (why, in grey)");
        row("<line x1=\"" + Px(x) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(x + 22.0) + "\" y2=\"" +
                Px(y) + "\" stroke=\"#777777\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n",
            "an actor's walk; dashed outline: where it ends");
        row("<line x1=\"" + Px(x) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(x + 22.0) + "\" y2=\"" +
                Px(y) + "\" stroke=\"" + kPalette[0] + "\" stroke-width=\"2.2\"/>\n",
            "projectile steered by Veerbolt (number: its id)");
        row("<line x1=\"" + Px(x) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(x + 22.0) + "\" y2=\"" +
                Px(y) + "\" stroke=\"" + kPalette[0] +
                "\" stroke-width=\"2.2\" stroke-dasharray=\"9 5\"/>\n",
            "projectile never steered: flew as the game moved it");
        row("<path d=\"M" + Px(x + 5.0) + "," + Px(y - 6.0) + " L" + Px(x + 17.0) + "," +
                Px(y + 6.0) + " M" + Px(x + 5.0) + "," + Px(y + 6.0) + " L" + Px(x + 17.0) + "," +
                Px(y - 6.0) + "\" stroke=\"#333333\" stroke-width=\"2.5\"/>\n",
            "hit");
        row("<circle cx=\"" + Px(x + 11.0) + "\" cy=\"" + Px(y) +
                "\" r=\"5\" fill=\"#ffffff\" stroke=\"#333333\" stroke-width=\"2\"/>\n",
            "miss: last seen, or where it leaves the picture");
        out += "</g>\n";

        y += 18.0;
        out += "<g id=\"story\">\n";
        out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) +
               "\" font-size=\"14\" font-weight=\"bold\">What happened</text>\n";
        y += 20.0;
        for (const StoryLine& line : Story(report_)) {
            if (line.projectile != 0) {
                out += "<rect x=\"" + Px(x) + "\" y=\"" + Px(y - 10.0) +
                       "\" width=\"22\" height=\"14\" rx=\"3\" fill=\"" + Colour(line.projectile) +
                       "\"/>\n<text x=\"" + Px(x + 11.0) + "\" y=\"" + Px(y + 1.0) +
                       "\" text-anchor=\"middle\" fill=\"#ffffff\" font-weight=\"bold\" "
                       "font-size=\"11\">" +
                       std::to_string(line.projectile) + "</text>\n";
            }
            for (const std::string& text : Wrap(line.first, kStoryChars)) {
                out += "<text x=\"" + Px(x + 30.0) + "\" y=\"" + Px(y) + "\"" +
                       (line.strong ? " font-weight=\"bold\"" : "") + ">" + XmlText(text) +
                       "</text>\n";
                y += 15.0;
            }
            for (const std::string& text : Wrap(line.second, kStoryChars)) {
                if (!text.empty()) {
                    out += "<text x=\"" + Px(x + 30.0) + "\" y=\"" + Px(y) +
                           "\" fill=\"#555555\">" + XmlText(text) + "</text>\n";
                    y += 15.0;
                }
            }
            y += 5.0;
        }
        out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y + 6.0) +
               "\" font-size=\"11\" fill=\"#555555\">" + XmlText(ProjectileTotals()) + "</text>\n";
        out += "</g>\n";
        return y + 6.0;
    }

    std::string ProjectileTotals() const {
        int hits = 0;
        for (const ProjectileReport& p : report_.projectiles) {
            hits += p.Hit() ? 1 : 0;
        }
        return Counted(report_.projectiles.size(), "projectile", "projectiles") + ": " +
               std::to_string(hits) + " hit, " +
               std::to_string(static_cast<int>(report_.projectiles.size()) - hits) + " missed";
    }

    const Playback& playback_;
    const Report& report_;
    SceneLayout layout_;
    PlayerAxes frame_;
    std::vector<std::vector<sim::Vec3>> hitPlaces_; // where each actor stood when it was hit
    Range u_, v_, h_;
    double scale_ = 1.0;
    double plotWidth_ = 0.0;
    double topY_ = 0.0, topHeight_ = 0.0, sideY_ = 0.0, sideHeight_ = 0.0;
    std::vector<std::pair<double, double>> labels_;
};

} // namespace

std::string TrajectorySvg(const Report& report) {
    return Picture(report).Draw();
}

} // namespace sandbox
