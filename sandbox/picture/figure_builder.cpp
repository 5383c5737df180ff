// The figures of each view, decided once: every mark, path and text of the scene at any moment
// (what the page plays and --svg-at draws) or of the whole story, with every colour, size, offset
// and font taken from the scene's style.

#include <algorithm>
#include <cmath>
#include <limits>

#include "sandbox/common/text.h"
#include "sandbox/picture/figures.h"
#include "sandbox/picture/label_placement.h"
#include "sandbox/picture/number_spots.h"
#include "sandbox/picture/plot_frame.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

const SceneStyle& kStyle = kSceneStyle;

std::string Key(const char* what, std::size_t index) {
    return std::string(what) + " " + std::to_string(index);
}

// A mark that stands for a body: filled see-through, or its outline alone.
Paint BodyPaint(const std::string& colour, bool hollow, const std::string& dash) {
    Paint paint;
    paint.colour = colour;
    paint.fill = hollow ? "none" : colour;
    paint.opacity = kStyle.markOpacity;
    paint.width = kStyle.markStroke;
    paint.dash = dash;
    return paint;
}

Paint Filled(const std::string& colour) {
    Paint paint;
    paint.colour = colour;
    paint.fill = colour;
    return paint;
}

Paint Line(const std::string& colour, double width, const std::string& dash = "") {
    Paint paint;
    paint.colour = colour;
    paint.fill = "none";
    paint.width = width;
    paint.dash = dash;
    return paint;
}

// A text on a halo, so that it stays readable over lines.
Paint Ink(const std::string& colour, double size, bool bold) {
    Paint paint;
    paint.colour = colour;
    paint.halo = kStyle.halo;
    paint.haloWidth = kStyle.haloWidth;
    paint.fontSize = size;
    paint.bold = bold;
    return paint;
}
Paint NameInk(const std::string& colour) {
    return Ink(colour, kStyle.nameSize, true);
}
Paint NoteInk() {
    return Ink(std::string(kStyle.note), kStyle.noteSize, false);
}
Paint NumberInk(const std::string& colour) {
    return Ink(colour, kStyle.numberSize, true);
}

// Where an actor's figure stands: at a point (the whole story), or on the actor's motion.
struct Place {
    std::optional<ScenePoint> point;
    std::optional<std::size_t> motion;
};

// A label: a text and the box it covers.
Figure Text(std::string key, std::string text, std::string anchor, Paint paint) {
    Figure f;
    f.shape = Shape::Text;
    f.key = std::move(key);
    f.box = TextBoxOf(text, paint.fontSize, paint.bold);
    f.text = std::move(text);
    f.anchor = std::move(anchor);
    f.paint = std::move(paint);
    return f;
}

// One view's figures: marks and paths in the order drawn, then the texts over all of them.
class ViewFigures {
public:
    ViewFigures(const Scene& scene, View view, std::vector<Figure>& figures)
        : scene_(scene), view_(view), figures_(figures), box_(FittedView(scene, view)) {}

protected:
    std::size_t Add(Figure figure) {
        figures_.push_back(std::move(figure));
        return figures_.size() - 1;
    }
    bool Top() const { return view_ == View::Top; }

    // An actor's disc or body.
    Figure Mark(std::size_t i, const Place& place, bool hollow, const std::string& dash) const {
        const SceneActor& a = scene_.actors[i];
        Figure f;
        f.key = Key("actor", i);
        f.point = place.point;
        f.motion = place.motion;
        f.paint = BodyPaint(a.colour, hollow, dash);
        if (Top()) {
            f.shape = Shape::Disc;
            f.size = Length::Scaled(a.radius, kStyle.markLeastRadius);
        } else {
            f.shape = Shape::Body;
            f.size = Length::Scaled(2.0 * a.radius, kStyle.bodyLeastWidth);
            f.tall = Length::Scaled(a.height, 0.0);
        }
        return f;
    }

    // An outlier off the view: a diamond at its edge toward the actor.
    Figure Diamond(std::size_t i, const Place& place) const {
        Figure f;
        f.shape = Shape::Diamond;
        f.key = Key("edge", i);
        f.point = place.point;
        f.motion = place.motion;
        f.where = Figure::Where::Outside;
        f.inset = kStyle.edgeInset;
        f.size = Length::Pixels(kStyle.diamondHalf);
        f.paint = Filled(std::string(kStyle.passedOver));
        return f;
    }
    // Its name and distance, toward the middle of the view.
    Figure EdgeLabel(std::size_t i, std::size_t diamond) const {
        const SceneActor& a = scene_.actors[i];
        Figure f = Text(Key("edge", i), a.name + " " + a.distance, "start", NoteInk());
        f.at = diamond;
        f.dx = Length::Pixels(kStyle.edgeLabelDx);
        f.dy = Length::Pixels(kStyle.edgeLabelDyAbove);
        f.right = Turn{0.0, 0.5, -kStyle.edgeLabelDx, "end"};
        f.up = Turn{0.0, 0.5, kStyle.edgeLabelDyBelow, ""};
        return f;
    }

    // An actor's name on the side its schedule gives (an outlier the view holds anyway goes right,
    // having no side of its own), and a passed-over one's verdict under it in the top view. They
    // show with the actor's mark.
    void Name(std::size_t i, std::size_t mark, const Place& at) {
        const SceneActor& a = scene_.actors[i];
        const std::vector<LabelFrom> outlier{{0.0, 0}};
        const std::vector<LabelFrom>& schedule = a.outlier ? outlier : a.Labels(view_);
        if (schedule.empty()) {
            return; // not named
        }
        const auto& places = Top() ? kStyle.topLabels : kStyle.sideLabels;
        Figure name = Text(Key("name", i), a.name, "", NameInk(std::string(kStyle.name)));
        name.point = at.point;
        name.motion = at.motion;
        name.lift = Top() ? 0.0 : a.height; // from the side, over the body
        name.with = mark;
        name.yields = a.outcome == ActorOutcome::PassedOver;
        std::vector<std::optional<std::size_t>> choiceOfSide(places.size());
        for (const LabelFrom& from : schedule) {
            std::optional<std::size_t> choice;
            if (from.side) {
                std::optional<std::size_t>& made = choiceOfSide[*from.side];
                if (!made) {
                    const LabelPlace& side = places[*from.side];
                    made = name.choices.size();
                    name.choices.push_back(
                        {Length{side.dxPerRadius, a.radius, kStyle.markLeastRadius, side.dx0},
                         Length{side.dyPerRadius, a.radius, kStyle.markLeastRadius, side.dy0},
                         std::string(side.anchor), std::nullopt, std::nullopt});
                }
                choice = made;
            }
            name.steps.push_back({from.time, choice});
        }
        const std::size_t shown = Add(std::move(name));
        if (Top() && !a.note.empty() && !a.outlier) {
            Figure note = Text(Key("note", i), a.note, "", NoteInk());
            note.at = shown;
            note.dy = Length::Pixels(kStyle.noteBelowName);
            Add(std::move(note));
        }
    }

    std::size_t Player() {
        Figure f;
        f.key = "player";
        f.point = ScenePoint{0.0, 0.0, scene_.axes.origin.z};
        f.paint = Filled(std::string(kStyle.player));
        if (Top()) {
            f.shape = Shape::Triangle;
            f.corners.assign(kStyle.playerTriangle.begin(), kStyle.playerTriangle.end());
        } else {
            f.shape = Shape::Body;
            f.size = Length::Scaled(kStyle.playerWidth, kStyle.bodyLeastWidth);
            f.tall = Length::Scaled(kStyle.playerHeight, 0.0);
        }
        return Add(std::move(f));
    }
    void PlayerLabel(std::size_t player) {
        Figure f = Text("player", "player", "start", NameInk(std::string(kStyle.player)));
        f.at = player;
        const LabelOffset offset = PlayerLabelOffset(view_, scene_.playerLabel[Top() ? 0 : 1]);
        f.dx = offset.dx;
        f.dy = offset.dy;
        Add(std::move(f));
    }

    // The names of what was hit or targeted (`story`), or of the crowd, in their turn.
    void Names(bool story, const std::vector<std::size_t>& mark, bool moving,
               const std::vector<std::optional<std::size_t>>* diamond = nullptr) {
        for (const std::size_t i : scene_.nameOrder) {
            const SceneActor& a = scene_.actors[i];
            if ((a.outcome != ActorOutcome::PassedOver) != story ||
                (diamond != nullptr && (*diamond)[i])) {
                continue;
            }
            Name(i, mark[i], moving ? Place{std::nullopt, i} : Place{a.start, std::nullopt});
        }
    }

    Paint TrailPaint(const SceneProjectile& p) const {
        return Line(p.colour, kStyle.trailWidth,
                    p.steered ? "" : DashPattern(kStyle.unsteeredDash));
    }

    // A projectile's end: a cross for a hit, a circle for a miss.
    Figure End(const SceneProjectile& p) const {
        Figure f;
        f.key = Key("projectile", static_cast<std::size_t>(p.id));
        f.point = p.endMark[Top() ? 0 : 1];
        if (p.end == Flight::Hit) {
            f.shape = Shape::Cross;
            f.size = Length::Pixels(kStyle.crossHalf);
            f.paint = Line(p.colour, kStyle.crossWidth);
            f.paint.fill.clear(); // two strokes, nothing inside
            f.paint.halo = kStyle.halo;
            f.paint.haloWidth = kStyle.crossUnderWidth;
        } else {
            f.shape = Shape::Circle;
            f.size = Length::Pixels(kStyle.missRadius);
            f.paint = Line(p.colour, kStyle.missWidth);
            f.paint.fill = kStyle.halo;
        }
        return f;
    }

    // The numbers of the projectiles ended at a spot, each text from when it reads so (a spot
    // reads as one text in the whole story).
    void Number(const NumberSpot& spot, std::size_t k, const std::string* whole) {
        if (whole == nullptr && spot.texts.empty()) {
            return; // its projectiles fly on at the end
        }
        Figure f = Text(Key("number", k), whole != nullptr ? *whole : "",
                        spot.endAnchored ? "end" : "start", NumberInk(spot.colour));
        f.point = spot.at;
        f.dx = Length::Pixels(spot.dx);
        f.dy = Length::Pixels(spot.dy);
        f.box = NumberTextBox(spot);
        if (whole == nullptr) {
            for (const NumberSpot::Text& text : spot.texts) {
                f.steps.push_back({text.time, f.choices.size()});
                f.choices.push_back({std::nullopt, std::nullopt, "", text.text,
                                     TextBoxOf(text.text, f.paint.fontSize, f.paint.bold).width});
            }
        }
        Add(std::move(f));
    }

    const Scene& scene_;
    const View view_;
    std::vector<Figure>& figures_;
    const ViewBox box_;
};

class MomentView : public ViewFigures {
public:
    MomentView(const Scene& scene, View view, std::vector<Figure>& figures)
        : ViewFigures(scene, view, figures) {}

    void Make() {
        const std::size_t actors = scene_.actors.size();
        std::vector<std::size_t> diamond(actors), mark(actors);
        for (std::size_t i = 0; i < actors; ++i) {
            const Place place{std::nullopt, i};
            if (scene_.actors[i].outlier) {
                diamond[i] = Add(Diamond(i, place));
            }
            Figure f = Mark(i, place, false, "");
            // An outlier is marked at the edge while the view does not hold it.
            f.where = scene_.actors[i].outlier ? Figure::Where::Inside : Figure::Where::Anywhere;
            mark[i] = Add(std::move(f));
        }
        Rings(mark);
        const std::size_t player = Player();
        std::vector<std::size_t> dot(scene_.projectiles.size());
        for (std::size_t k = 0; k < scene_.projectiles.size(); ++k) {
            dot[k] = Flight(scene_.projectiles[k], actors + k);
        }

        // The labels, in their turn: the player's name, the story's names, the numbers of the
        // projectiles that have ended, the outliers', those of the projectiles in flight, the
        // crowd's names.
        PlayerLabel(player);
        Names(true, mark, true);
        const std::vector<NumberSpot>& spots = scene_.Numbers(view_);
        for (std::size_t k = 0; k < spots.size(); ++k) {
            Number(spots[k], k, nullptr);
        }
        for (std::size_t i = 0; i < actors; ++i) {
            if (scene_.actors[i].outlier) {
                Add(EdgeLabel(i, diamond[i]));
            }
        }
        for (std::size_t k = 0; k < scene_.projectiles.size(); ++k) {
            const SceneProjectile& p = scene_.projectiles[k];
            Figure f = Text(Key("flying", static_cast<std::size_t>(p.id)), std::to_string(p.id),
                            "start", NumberInk(p.colour));
            f.at = dot[k];
            f.dx = Length::Pixels(kStyle.numberDx);
            f.dy = Length::Pixels(kStyle.numberDy);
            f.right = Turn{kStyle.numberRightRoom, 1.0, kStyle.numberLeftDx, "end"};
            Add(std::move(f));
        }
        Names(false, mark, true);
    }

private:
    // The current target's ring, from each shot or cast on, and the one the page puts around the
    // actor under the pointer.
    void Rings(const std::vector<std::size_t>& mark) {
        const std::array<double, 2> grow =
            Top() ? std::array<double, 2>{kStyle.ringGap, 0.0}
                  : std::array<double, 2>{2.0 * kStyle.ringGap, kStyle.ringGap};
        const std::vector<Scene::Target>& targets = scene_.targets;
        for (std::size_t k = 0; k < targets.size(); ++k) {
            if (targets[k].actor < 0) {
                continue;
            }
            Figure f;
            f.shape = Shape::Ring;
            f.key = "target";
            f.paint = Line(std::string(kStyle.targetRing), kStyle.targetRingWidth);
            f.from = targets[k].time;
            if (k + 1 < targets.size()) {
                f.until = targets[k + 1].time;
            }
            f.at = mark[static_cast<std::size_t>(targets[k].actor)];
            f.grow = grow;
            Add(std::move(f));
        }
        Figure hover;
        hover.shape = Shape::Ring;
        hover.key = "hover";
        hover.paint = Line(std::string(kStyle.hoverRing), kStyle.hoverRingWidth);
        hover.atPointer = true;
        hover.grow = grow;
        Add(std::move(hover));
    }

    // A projectile from its launch: its trail, its end once it has ended, else its dot with the
    // aim point it turned toward in the update under way. Gives the dot.
    std::size_t Flight(const SceneProjectile& p, std::size_t motion) {
        const std::string key = Key("projectile", static_cast<std::size_t>(p.id));
        Figure trail;
        trail.shape = Shape::Path;
        trail.key = key;
        trail.paint = TrailPaint(p);
        trail.from = p.launchTime;
        trail.motion = motion;
        trail.trail = true;
        Add(std::move(trail));
        if (p.end != Flight::Flying) {
            Figure end = End(p);
            end.from = p.endTime;
            Add(std::move(end));
        }
        Figure dot;
        dot.shape = Shape::Dot;
        dot.key = key;
        dot.paint = Filled(p.colour);
        dot.from = p.launchTime;
        if (p.end != Flight::Flying) {
            dot.until = p.endTime;
        }
        dot.motion = motion;
        dot.size = Length::Pixels(kStyle.dotRadius);
        const std::size_t shown = Add(std::move(dot));
        const std::string aimKey = Key("aim", static_cast<std::size_t>(p.id));
        Figure line;
        line.shape = Shape::Path;
        line.key = aimKey;
        line.paint = Line(p.colour, kStyle.aimWidth, DashPattern(kStyle.aimDash));
        line.with = shown;
        line.aim = motion;
        line.line = true;
        Add(std::move(line));
        Figure ring;
        ring.shape = Shape::Ring;
        ring.key = aimKey;
        ring.paint = Line(p.colour, kStyle.aimWidth);
        ring.with = shown;
        ring.aim = motion;
        ring.size = Length::Pixels(kStyle.aimRadius);
        Add(std::move(ring));
        return shown;
    }
};

class StoryView : public ViewFigures {
public:
    StoryView(const Scene& scene, View view, std::vector<Figure>& figures)
        : ViewFigures(scene, view, figures) {}

    void Make() {
        const std::size_t actors = scene_.actors.size();
        std::vector<std::optional<std::size_t>> diamond(actors);
        std::vector<std::size_t> mark(actors);
        std::vector<std::vector<std::pair<std::size_t, double>>> ticks(actors);
        for (std::size_t i = 0; i < actors; ++i) {
            const SceneActor& a = scene_.actors[i];
            if (a.outlier && !box_.Inside(box_.X(a.start), box_.Y(a.start))) {
                diamond[i] = Add(Diamond(i, {a.start, std::nullopt}));
                continue;
            }
            const bool walks = a.Walks();
            // A walker that was hit is drawn where each hit found it; where it started, outlined.
            const bool hitAway = walks && !a.hits.empty();
            if (walks) {
                if (Top()) {
                    Figure walk;
                    walk.shape = Shape::Path;
                    walk.key = Key("walk", i);
                    walk.paint = Line(std::string(kStyle.walk), kStyle.walkWidth,
                                      std::string(kStyle.walkDash));
                    walk.paint.arrow = true;
                    walk.points = {a.start, a.end};
                    Add(std::move(walk));
                }
                Add(Mark(i, {a.end, std::nullopt}, true, std::string(kStyle.endDash)));
                if (Top()) {
                    // Its place at whole seconds, so that a chase can be read off the picture.
                    const double every = std::max(1.0, RoundStep(scene_.duration / 10.0));
                    for (double t = every; t < scene_.duration; t += every) {
                        Figure tick;
                        tick.shape = Shape::Dot;
                        tick.key = Key("tick", i);
                        tick.point = a.At(t, scene_.duration);
                        tick.size = Length::Pixels(kStyle.tickRadius);
                        tick.paint = Filled(std::string(kStyle.walk));
                        ticks[i].emplace_back(Add(std::move(tick)), t);
                    }
                }
            }
            mark[i] = Add(Mark(i, {a.start, std::nullopt}, hitAway, ""));
            if (hitAway) {
                for (const std::size_t h : a.hits) {
                    Add(Mark(i, {scene_.projectiles[h].hitActorAt, std::nullopt}, false, ""));
                }
            }
        }
        const std::size_t player = Player();
        for (const SceneProjectile& p : scene_.projectiles) {
            Figure trail;
            trail.shape = Shape::Path;
            trail.key = Key("projectile", static_cast<std::size_t>(p.id));
            trail.paint = TrailPaint(p);
            trail.points.push_back(p.launch);
            trail.points.insert(trail.points.end(), p.points.begin(), p.points.end());
            Add(std::move(trail));
            Add(End(p));
        }

        // The labels, in their turn: the player's name, the story's names, the projectiles'
        // numbers, the outliers', the crowd's names, the walkers' seconds.
        PlayerLabel(player);
        Names(true, mark, false, &diamond);
        const std::vector<NumberSpot>& spots = scene_.Numbers(view_);
        for (std::size_t k = 0; k < spots.size(); ++k) {
            Number(spots[k], k, &spots[k].whole);
        }
        for (std::size_t i = 0; i < actors; ++i) {
            if (diamond[i]) {
                Add(EdgeLabel(i, *diamond[i]));
            }
        }
        Names(false, mark, false, &diamond);
        for (std::size_t i = 0; i < actors; ++i) {
            for (const auto& [tick, time] : ticks[i]) {
                Figure f = Text(Key("tick", i), Fixed(time, 0) + " s", "start",
                                Ink(std::string(kStyle.walk), kStyle.tickSize, false));
                f.at = tick;
                f.dx = Length::Pixels(kStyle.tickLabelDx);
                f.dy = Length::Pixels(kStyle.tickLabelDy);
                Add(std::move(f));
            }
        }
    }
};

// Each actor walks in a straight line over the scenario (or stands); each projectile flies from its
// launch through the end of each update, a hit's last update reaching the hit when it hit.
std::vector<Motion> Motions(const Scene& scene) {
    std::vector<Motion> motions;
    for (const SceneActor& a : scene.actors) {
        motions.push_back(a.Walks()
                              ? Motion{{0.0, scene.duration}, {a.start, a.end}, {}, a.aimHeight}
                              : Motion{{0.0}, {a.start}, {}, a.aimHeight});
    }
    for (const SceneProjectile& p : scene.projectiles) {
        Motion& m = motions.emplace_back();
        m.times.push_back(p.launchTime);
        m.points.push_back(p.launch);
        const std::size_t n = p.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            m.times.push_back(i + 1 == n && p.end == Flight::Hit ? std::min(p.times[i], p.endTime)
                                                                 : p.times[i]);
            m.points.push_back(p.points[i]);
        }
        m.targets = p.targets;
    }
    return motions;
}

} // namespace

Figures MomentFigures(const Scene& scene) {
    Figures figures;
    figures.motions = Motions(scene);
    for (const View view : {View::Top, View::Side}) {
        MomentView(scene, view, figures.Of(view)).Make();
    }
    return figures;
}

// The whole story stands still: its figures stand at points, and it has no motion.
Figures StoryFigures(const Scene& scene) {
    Figures figures;
    for (const View view : {View::Top, View::Side}) {
        StoryView(scene, view, figures.Of(view)).Make();
    }
    return figures;
}

} // namespace sandbox
