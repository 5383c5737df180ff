/*
 * Lays out and writes the whole SVG picture of a report. The page holds a title block, the top and
 * side views with their grids, marks and texts, and a column on the right with the legend and the
 * story. SvgPicture works out the layout once in its constructor. Draw writes the body first,
 * because the page height depends on where the column ends. After Animate, each layered part is
 * written twice: the still version hides and the played version shows while the SvgAnimation runs.
 * AnimatedSvg checks the size both before and after it animates.
 */
#include "sandbox/picture/svg_writer.h"

#include <algorithm>

#include "sandbox/common/columns.h"
#include "sandbox/common/text.h"
#include "sandbox/picture/drawing.h"
#include "sandbox/picture/legend.h"
#include "sandbox/picture/scene_style.h"
#include "sandbox/picture/svg_animation.h"
#include "sandbox/picture/svg_builder.h"
#include "sandbox/picture/svg_items.h"
#include "sandbox/report/story.h"

namespace sandbox {
namespace {

const SceneStyle& kStyle = kSceneStyle;

// The page's layout: the views on the left, one above the other, and the legend and the story in
// a column on the right. Left of the views, the grid's numbers and the side axis's title, turned
// on its side (its text 14 pixels across): more room where the numbers are wide.
constexpr double kLeastLeft = 70.0;
constexpr double kAxisTitleFromPlot = 46.0;
constexpr double kAxisTitleAbove = 11.0, kAxisTitleBelow = 3.0;
constexpr double kPanelGap = 64.0;
constexpr double kColumnGap = 36.0;
constexpr double kColumnWidth = 390.0;
// The width, in characters, at which story lines are wrapped.
constexpr std::size_t kStoryChars = 60;
// A long story shows its first and last entries and says how many it leaves out between them, so
// that thousands of presses do not make a picture thousands of entries tall.
constexpr std::size_t kStoryFirst = 24, kStoryLast = 8;

class SvgPicture {
public:
    // `moment`: the scene at that time; none: the whole story.
    SvgPicture(const Report& report, std::optional<double> moment)
        : report_(report), scene_(BuildScene(report)), moment_(moment),
          drawing_(moment ? DrawMoment(scene_, *moment) : DrawStory(scene_)) {
        // `numbers` is how far the widest grid number reaches left of the plot. left_ leaves room
        // for it, a gap on each side, and the rotated title's 14 pixels. With gridNumberLeft 6 and
        // width 50, for example: 56 + 12 + 14 = 82; narrower numbers fall back to 70.
        const double numbers = kStyle.gridNumberLeft + scene_.gridNumberWidth;
        left_ = std::max(kLeastLeft,
                         numbers + 2.0 * kStyle.gridNumberLeft + kAxisTitleAbove + kAxisTitleBelow);
        // This is the rotated title's baseline. It sits at least 46 pixels from the plot, and
        // further left if that keeps it clear of the numbers. With left_ 82 and numbers 56 (gap
        // 6), min(36, 17) gives 17.
        axisTitle_ = std::min(left_ - kAxisTitleFromPlot,
                              left_ - numbers - kStyle.gridNumberLeft - kAxisTitleBelow);
        const double noteLines = scene_.leftOut.empty() ? 0.0 : 1.0;
        // The first description line stands at 52, and Title steps 17 per line, with one more line
        // for the left-out note. The 44 leaves room for the moment line and the panel heading. Two
        // lines and no note give 52 + 34 + 44 = 130.
        topY_ = 52.0 + 17.0 * (static_cast<double>(scene_.description.size()) + noteLines) + 44.0;
        sideY_ = topY_ + scene_.Height(View::Top) + kPanelGap;
    }

    // The whole story with its flights played over it, from the start, once.
    void Animate() { animation_.emplace(scene_); }

    std::string Draw() {
        // Left margin, plot, gap, column and a 20-pixel right margin.
        const double width = left_ + scene_.Width() + kColumnGap + kColumnWidth + 20.0;
        std::string body;
        Title(body);
        Panel(body, View::Top, topY_);
        Panel(body, View::Side, sideY_);
        const double columnBottom = Column(body, left_ + scene_.Width() + kColumnGap);
        // The side view's bottom gets 56 pixels for its grid numbers and axis label, and the
        // column's bottom gets 20. The larger of the two wins.
        const double height =
            std::max(sideY_ + scene_.Height(View::Side) + 56.0, columnBottom + 20.0);

        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Px(width) + "\" height=\"" +
               Px(height) + "\" viewBox=\"0 0 " + Px(width) + " " + Px(height) +
               "\" font-family=\"" + XmlText(kStyle.fontFamily) + "\" font-size=\"" +
               Fixed(kStyle.nameSize, 0) + "\">\n";
        out += "<defs>\n";
        for (const View view : {View::Top, View::Side}) {
            // Each view's marks are clipped to its plot rectangle, so a mark outside the frame is
            // cut at the edge.
            out += "<clipPath id=\"clip-" + Name(view) + "\"><rect x=\"" + Px(left_) + "\" y=\"" +
                   Px(Origin(view)) + "\" width=\"" + Px(scene_.Width()) + "\" height=\"" +
                   Px(scene_.Height(view)) + "\"/></clipPath>\n";
        }
        // This is the arrowhead that svg_items writes on path items with an arrow.
        out += "<marker id=\"walk\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" markerWidth=\"7\" "
               "markerHeight=\"7\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" fill=\"" +
               XmlText(kStyle.walk) + "\"/></marker>\n";
        out += "</defs>\n";
        out += "<rect width=\"100%\" height=\"100%\" fill=\"" + XmlText(kStyle.paper) + "\"/>\n";
        out += body;
        out += "</svg>\n";
        return out;
    }

private:
    static std::string Name(View view) { return view == View::Top ? "top" : "side"; }
    double Origin(View view) const { return view == View::Top ? topY_ : sideY_; }

    void Title(std::string& out) const {
        out += "<text x=\"" + Px(left_) + "\" y=\"30\" font-size=\"" + Short(kStyle.titleSize) +
               "\" font-weight=\"bold\">" + XmlText(scene_.title) + "</text>\n";
        double y = 52.0;
        for (const std::string& line : scene_.description) {
            out += "<text x=\"" + Px(left_) + "\" y=\"" + Px(y) + "\" font-size=\"" +
                   Short(kStyle.descriptionSize) + "\" fill=\"" + XmlText(kStyle.descriptionInk) +
                   "\">" + XmlText(line) + "</text>\n";
            y += 17.0;
        }
        if (!scene_.leftOut.empty()) {
            out += SvgElement("text",
                              {{"x", Px(left_)},
                               {"y", Px(y)},
                               {"id", "left-out"},
                               {"font-size", Short(kStyle.remarkSize)},
                               {"fill", std::string(kStyle.remarkInk)}},
                              scene_.leftOut);
            y += 17.0;
        }
        const std::string when =
            moment_ ? "at " + Fixed(*moment_, 3) + " s of " + Fixed(scene_.duration, 2) + " s"
                    : Fixed(scene_.duration, 2) + " s";
        // The still moment line and every clock text share these attributes, so they stand in the
        // same place.
        const std::string line = "x=\"" + Px(left_) + "\" y=\"" + Px(y + 1.0) + "\" font-size=\"" +
                                 Short(kStyle.remarkSize) + "\" fill=\"" +
                                 XmlText(kStyle.remarkInk) + "\"";
        const std::string grid = " of game time; grid every " + Short(scene_.gridStep) + " units";
        Layered(
            out,
            [&](std::string& still) {
                still += "<text id=\"moment\" " + line + ">" + when + grid + "</text>\n";
            },
            [&](std::string& played) {
                // A clock of game time, about once a second of play.
                const std::vector<double> ticks = animation_->Clock();
                for (std::size_t k = 0; k < ticks.size(); ++k) {
                    // Text k shows from ticks[k] until the next tick, and the last tick until the
                    // end of the scenario. Ticks 0, 1 and 2 with a duration of 2.5, for example,
                    // give the spans 0–1, 1–2 and 2–2.5.
                    const double next = k + 1 < ticks.size() ? ticks[k + 1] : scene_.duration;
                    played += "<text " + line + " display=\"none\">" +
                              animation_->During(ticks[k], next) + "at " + Short(ticks[k]) +
                              " s of " + Fixed(scene_.duration, 2) + " s" + grid + "</text>\n";
                }
            });
    }

    // What `still` writes, and over it, while the animation plays in its place, what `played`
    // writes; only the first in a still picture.
    template <typename Still, typename Played>
    void Layered(std::string& out, const Still& still, const Played& played) const {
        // Without an animation there are no wrapper groups, only the still markup.
        if (!animation_) {
            still(out);
            return;
        }
        // The still group hides while the animation plays. The played group is hidden by default
        // and shown only then, so a viewer that does not animate shows the still one.
        out += "<g>" + animation_->WhilePlaying(false) + "\n";
        still(out);
        out += "</g>\n<g display=\"none\">" + animation_->WhilePlaying(true) + "\n";
        played(out);
        out += "</g>\n";
    }

    void Panel(std::string& out, View view, double y) {
        const bool top = view == View::Top;
        const double height = scene_.Height(view);
        // The data- attributes record the plot origin for readers of the picture.
        out += "<g id=\"" + Name(view) + "-view\" data-plot-x=\"" + Px(left_) +
               "\" data-plot-y=\"" + Px(y) + "\">\n";
        out += "<text x=\"" + Px(left_) + "\" y=\"" + Px(y - 9.0) + "\" font-size=\"" +
               Short(kStyle.headingSize) + "\" font-weight=\"bold\">" +
               (top ? "Top view: from above, the player looking right"
                    : "Side view: height against distance ahead") +
               "</text>\n";
        out += "<rect x=\"" + Px(left_) + "\" y=\"" + Px(y) + "\" width=\"" + Px(scene_.Width()) +
               "\" height=\"" + Px(height) + "\" fill=\"" + XmlText(kStyle.background) +
               "\" stroke=\"" + XmlText(kStyle.frame) + "\"/>\n";
        Grid(out, view, y);
        out += "<text x=\"" + Px(left_ + scene_.Width()) + "\" y=\"" + Px(y + height + 28.0) +
               "\" text-anchor=\"end\" fill=\"" + XmlText(kStyle.remarkInk) +
               "\">distance ahead of the player</text>\n";
        out += "<text transform=\"translate(" + Px(axisTitle_) + "," + Px(y + height / 2.0) +
               ") rotate(-90)\" text-anchor=\"middle\" fill=\"" + XmlText(kStyle.remarkInk) +
               "\">" + (top ? "left of the player" : "height") + "</text>\n";
        // Only the marks are clipped. The texts are written outside this group, so labels near the
        // frame are not cut.
        out += "<g clip-path=\"url(#clip-" + Name(view) + ")\">\n";
        Layered(
            out, [&](std::string& still) { WriteSvgMarks(still, drawing_.Of(view), left_, y); },
            [&](std::string& played) { animation_->Marks(played, view, left_, y); });
        out += "</g>\n";
        Layered(
            out, [&](std::string& still) { WriteSvgTexts(still, drawing_.Of(view), left_, y); },
            [&](std::string& played) { animation_->Texts(played, view, left_, y); });
        out += "</g>\n";
    }

    void Grid(std::string& out, View view, double y) const {
        const double step = scene_.gridStep;
        const PlotFrame& f = scene_.frame;
        const bool top = view == View::Top;
        // The top view's vertical axis is the v range, and the side view's is the h range.
        const Range& vertical = top ? f.v : f.h;
        const double height = scene_.Height(view);
        // Larger values stand higher. With high 10, w 4 and scale 20, the line lies 120 pixels
        // below the plot's top.
        auto lineY = [&](double w) { return y + (vertical.high - w) * f.scale; };
        auto lineX = [&](double u) { return left_ + (u - f.u.low) * f.scale; };
        out += "<g stroke=\"" + XmlText(kStyle.gridLine) + "\" stroke-width=\"" +
               Short(kStyle.gridWidth) + "\">\n";
        for (const double u : Multiples(f.u, step)) {
            out += "<line x1=\"" + Px(lineX(u)) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(lineX(u)) +
                   "\" y2=\"" + Px(y + height) + "\"/>\n";
        }
        for (const double w : Multiples(vertical, step)) {
            out += "<line x1=\"" + Px(left_) + "\" y1=\"" + Px(lineY(w)) + "\" x2=\"" +
                   Px(left_ + scene_.Width()) + "\" y2=\"" + Px(lineY(w)) + "\"/>\n";
        }
        out += "</g>\n<g fill=\"" + XmlText(kStyle.gridText) + "\" font-size=\"" +
               Fixed(kStyle.gridSize, 0) + "\">\n";
        for (const double u : Multiples(f.u, step)) {
            out += "<text x=\"" + Px(lineX(u)) + "\" y=\"" +
                   Px(y + height + kStyle.gridNumberBelow) + "\" text-anchor=\"middle\">" +
                   Fixed(u, 0) + "</text>\n";
        }
        for (const double w : Multiples(vertical, step)) {
            out += "<text x=\"" + Px(left_ - kStyle.gridNumberLeft) + "\" y=\"" +
                   Px(lineY(w) + kStyle.gridNumberDy) + "\" text-anchor=\"end\">" + Fixed(w, 0) +
                   "</text>\n";
        }
        out += "</g>\n";
    }

    // The legend and the story, from the top of the top view down; the story of a moment shows
    // what is yet to come in grey.
    double Column(std::string& out, double x) const {
        // Starts level with the panel heading, which Panel writes 9 pixels above the plot.
        double y = topY_ - 9.0;
        out += "<g id=\"legend\">\n";
        out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" font-size=\"" +
               Short(kStyle.headingSize) + "\" font-weight=\"bold\">Legend</text>\n";
        y += 20.0;
        for (const LegendEntry& entry : Legend()) {
            // Entries that apply only to a moment are skipped in the story picture.
            if (entry.momentOnly && !moment_) {
                continue;
            }
            out += LegendSymbol(entry, x, y);
            out += "<text x=\"" + Px(x + 30.0) + "\" y=\"" + Px(y + 4.0) + "\">" +
                   XmlText(entry.text) + "</text>\n";
            y += 19.0;
        }
        out += "</g>\n";

        y += 18.0;
        out += "<g id=\"story\">\n";
        out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" font-size=\"" +
               Short(kStyle.headingSize) + "\" font-weight=\"bold\">What happened</text>\n";
        y += 20.0;
        int hits = 0;
        for (const ProjectileReport& p : report_.projectiles) {
            hits += p.Hit() ? 1 : 0;
        }
        const std::vector<StoryLine> story = Story(report_);
        // Entries are left out only beyond 24 + 8 + 1 = 33. For example, 40 entries leave out 8:
        // entries 0–23 are shown, then the note, then entries 32–39.
        const std::size_t leftOut = story.size() > kStoryFirst + kStoryLast + 1
                                        ? story.size() - kStoryFirst - kStoryLast
                                        : 0;
        for (std::size_t k = 0; k < story.size(); ++k) {
            if (leftOut != 0 && k == kStoryFirst) {
                y = StoryLeftOut(out, x, y, leftOut);
                // With the loop's own ++k, this lands on the first of the last kStoryLast entries.
                k += leftOut - 1;
                continue;
            }
            y = StoryEntry(out, x, y, story[k]);
        }
        const std::size_t total = report_.projectiles.size();
        out += "<text x=\"" + Px(x) + "\" y=\"" + Px(y + 6.0) + "\" font-size=\"" +
               Short(kStyle.badgeSize) + "\" fill=\"" + XmlText(kStyle.detailInk) + "\">" +
               XmlText(Counted(total, "projectile", "projectiles") + ": " + std::to_string(hits) +
                       " hit, " + std::to_string(static_cast<int>(total) - hits) + " missed") +
               "</text>\n";
        out += "</g>\n";
        return y + 6.0;
    }

    // One entry of the story, from `y` down; gives where the next begins.
    double StoryEntry(std::string& out, double x, double y, const StoryLine& line) const {
        // The small tolerance keeps an entry at the moment itself from turning grey through
        // rounding.
        const bool coming = moment_ && line.time > *moment_ + 1.0e-9;
        const std::string ink =
            coming ? " fill=\"" + XmlText(kStyle.comingInk) + "\"" : std::string();
        // While the animation plays, what is yet to come is grey too.
        const std::string played =
            animation_ ? animation_->FillUntil(line.time, kStyle.comingInk) : std::string();
        // Projectile 0 marks an entry with no badge.
        if (line.projectile != 0) {
            out += "<rect x=\"" + Px(x) + "\" y=\"" + Px(y - 10.0) +
                   "\" width=\"22\" height=\"14\" rx=\"3\" fill=\"" +
                   XmlText(ProjectileColour(line.projectile)) + "\"/>\n<text x=\"" + Px(x + 11.0) +
                   "\" y=\"" + Px(y + 1.0) + "\" text-anchor=\"middle\" fill=\"" +
                   XmlText(kStyle.badgeInk) + "\" font-weight=\"bold\" font-size=\"" +
                   Short(kStyle.badgeSize) + "\">" + std::to_string(line.projectile) + "</text>\n";
        }
        for (const std::string& text : Wrap(line.first, kStoryChars)) {
            out += "<text x=\"" + Px(x + 30.0) + "\" y=\"" + Px(y) + "\"" +
                   (line.strong ? " font-weight=\"bold\"" : "") + ink + ">" + played +
                   XmlText(text) + "</text>\n";
            y += 15.0;
        }
        for (const std::string& text : Wrap(line.second, kStoryChars)) {
            // Empty wrapped lines of the second part are skipped and take no height. Lines of the
            // first part always take 15 pixels each.
            if (!text.empty()) {
                out += "<text x=\"" + Px(x + 30.0) + "\" y=\"" + Px(y) + "\"" +
                       (coming ? ink : " fill=\"" + XmlText(kStyle.detailInk) + "\"") + ">" +
                       played + XmlText(text) + "</text>\n";
                y += 15.0;
            }
        }
        // 5 pixels between entries; the caller continues from the returned y.
        return y + 5.0;
    }

    // The line that stands for the entries a long story leaves out.
    static double StoryLeftOut(std::string& out, double x, double y, std::size_t leftOut) {
        // (Never fewer than two: one would take the line's own place.)
        const std::string text = "... " + Grouped(leftOut) +
                                 " entries left out here: the report and the replay page (--html) "
                                 "tell every one";
        for (const std::string& part : Wrap(text, kStoryChars)) {
            out += SvgElement("text",
                              {{"x", Px(x + 30.0)},
                               {"y", Px(y)},
                               {"class", "story-left-out"},
                               {"fill", std::string(kStyle.detailInk)}},
                              part);
            y += 15.0;
        }
        return y + 5.0;
    }

    const Report& report_;
    Scene scene_;
    std::optional<double> moment_;
    Drawing drawing_;
    std::optional<SvgAnimation> animation_;
    double left_ = kLeastLeft; // where the views start
    double axisTitle_ = 0.0;   // where the side axis's title stands
    double topY_ = 0.0, sideY_ = 0.0;
};

} // namespace

std::string TrajectorySvg(const Report& report) {
    // The story picture: the whole scenario, not animated.
    return SvgPicture(report, std::nullopt).Draw();
}

std::string MomentSvg(const Report& report, double time) {
    // The scene as it stands at `time` of game time.
    return SvgPicture(report, time).Draw();
}

std::string AnimatedSvg(const Report& report) {
    SvgPicture picture(report, std::nullopt);
    // It holds the still picture: one too large for it is refused before its flights are
    // followed, which costs the more the more they were updated.
    if (picture.Draw().size() > kMostAnimatedBytes) {
        throw AnimationTooLarge();
    }
    picture.Animate();
    // Everything is written again, this time with the animated layers added.
    std::string svg = picture.Draw();
    if (svg.size() > kMostAnimatedBytes) {
        throw AnimationTooLarge();
    }
    return svg;
}

} // namespace sandbox
