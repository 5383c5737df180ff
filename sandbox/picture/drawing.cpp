#include "sandbox/picture/drawing.h"

#include <algorithm>
#include <cmath>

#include "sandbox/common/text.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

const SceneStyle& kStyle = kSceneStyle;

std::string Key(const char* what, std::size_t index) {
    return std::string(what) + " " + std::to_string(index);
}

// What the moment and the whole story draw alike, one view at a time.
class Painter {
public:
    Painter(const Scene& scene, View view, std::vector<DrawItem>& items)
        : scene_(scene), view_(view), items_(items) {}

    double X(const ScenePoint& p) const { return scene_.X(p); }
    double Y(const ScenePoint& p) const { return scene_.Y(p, view_); }
    bool Inside(double x, double y) const {
        return x >= 0.0 && x <= scene_.Width() && y >= 0.0 && y <= scene_.Height(view_);
    }

    double Radius(const SceneActor& a) const {
        return std::max(a.radius * scene_.frame.scale, kStyle.markLeastRadius);
    }
    double BodyWidth(double radius) const {
        return std::max(2.0 * radius * scene_.frame.scale, kStyle.bodyLeastWidth);
    }

    // An actor's disc or body at `p`.
    void Mark(std::size_t i, const ScenePoint& p, bool hollow, const std::string& dash,
              const std::string& key) {
        const SceneActor& a = scene_.actors[i];
        DrawItem item;
        item.key = key;
        item.x = X(p);
        item.y = Y(p);
        item.colour = a.colour;
        item.hollow = hollow;
        item.dash = dash;
        if (view_ == View::Top) {
            item.shape = Shape::Disc;
            item.size = Radius(a);
        } else {
            item.shape = Shape::Body;
            item.size = BodyWidth(a.radius);
            item.tall = a.height * scene_.frame.scale;
        }
        items_.push_back(item);
    }

    // An outlier off the view: a diamond at its edge toward the actor, and its name and distance.
    // False when the view holds it.
    bool Edge(std::size_t i, const ScenePoint& p) {
        const SceneActor& a = scene_.actors[i];
        const double x = X(p), y = Y(p);
        if (!a.outlier || Inside(x, y)) {
            return false;
        }
        const double w = scene_.Width(), h = scene_.Height(view_), inset = kStyle.edgeInset;
        DrawItem diamond;
        diamond.shape = Shape::Diamond;
        diamond.key = Key("edge", i);
        diamond.x = std::clamp(x, inset, w - inset);
        diamond.y = std::clamp(y, inset, h - inset);
        diamond.size = kStyle.diamondHalf;
        diamond.colour = std::string(kStyle.passedOver);
        items_.push_back(diamond);
        const bool right = diamond.x > w / 2.0;
        DrawItem label;
        label.shape = Shape::Text;
        label.key = diamond.key;
        label.x = diamond.x + (right ? -kStyle.edgeLabelDx : kStyle.edgeLabelDx);
        label.y =
            diamond.y + (diamond.y < h / 2.0 ? kStyle.edgeLabelDyBelow : kStyle.edgeLabelDyAbove);
        label.text = a.name + " " + a.distance;
        label.anchor = right ? "end" : "start";
        label.font = "note";
        label.colour = std::string(kStyle.note);
        labels_.push_back(label);
        return true;
    }

    // An actor's name (and a passed-over one's verdict under it) on the side its schedule gives
    // at `time`; an outlier the view holds anyway goes right, having no side of its own.
    void Name(std::size_t i, const ScenePoint& p, double time) {
        const SceneActor& a = scene_.actors[i];
        std::optional<std::size_t> side;
        if (a.outlier) {
            side = 0;
        } else {
            for (const LabelFrom& from : a.Labels(view_)) {
                if (from.time <= time) {
                    side = from.side;
                }
            }
        }
        if (!side) {
            return;
        }
        const LabelPlace& place =
            (view_ == View::Top ? kStyle.topLabels : kStyle.sideLabels)[*side];
        const double r = Radius(a);
        const double mx = X(p);
        const double my = view_ == View::Top ? Y(p) : Y({p.u, p.v, p.h + a.height});
        DrawItem name;
        name.shape = Shape::Text;
        name.key = Key("name", i);
        name.x = mx + place.dxPerRadius * r + place.dx0;
        name.y = my + place.dyPerRadius * r + place.dy0;
        name.text = a.name;
        name.anchor = std::string(place.anchor);
        name.font = "name";
        name.colour = std::string(kStyle.name);
        labels_.push_back(name);
        if (view_ == View::Top && !a.note.empty() && !a.outlier) {
            DrawItem note = name;
            note.key = Key("note", i);
            note.y += kStyle.noteBelowName;
            note.text = a.note;
            note.font = "note";
            note.colour = std::string(kStyle.note);
            labels_.push_back(note);
        }
    }

    void Player() {
        const ScenePoint at{0.0, 0.0, scene_.axes.origin.z};
        DrawItem shape;
        shape.key = "player";
        shape.x = X(at);
        shape.y = Y(at);
        shape.colour = std::string(kStyle.player);
        if (view_ == View::Top) {
            shape.shape = Shape::Triangle;
        } else {
            shape.shape = Shape::Body;
            shape.size = std::max(kStyle.playerWidth * scene_.frame.scale, kStyle.bodyLeastWidth);
            shape.tall = kStyle.playerHeight * scene_.frame.scale;
        }
        items_.push_back(shape);
        DrawItem label;
        label.shape = Shape::Text;
        label.key = "player";
        label.x = shape.x + kStyle.playerLabelDx;
        label.y =
            shape.y + (view_ == View::Top ? kStyle.playerLabelDyTop : kStyle.playerLabelDySide);
        label.text = "player";
        label.anchor = "start";
        label.font = "name";
        label.colour = shape.colour;
        labels_.push_back(label);
    }

    void Path(const std::string& key, const std::vector<ScenePoint>& points,
              const std::string& colour, const std::string& dash, double width) {
        DrawItem path;
        path.shape = Shape::Path;
        path.key = key;
        for (const ScenePoint& p : points) {
            path.points.push_back(X(p));
            path.points.push_back(Y(p));
        }
        path.colour = colour;
        path.dash = dash;
        path.width = width;
        items_.push_back(path);
    }

    std::string TrailDash(const SceneProjectile& p) const {
        return p.steered
                   ? std::string()
                   : Fixed(kStyle.unsteeredDash[0], 0) + " " + Fixed(kStyle.unsteeredDash[1], 0);
    }

    // A projectile's end: a cross for a hit, a circle for a miss.
    void End(const SceneProjectile& p) {
        const ScenePoint& at = p.endMark[view_ == View::Top ? 0 : 1];
        DrawItem mark;
        mark.key = Key("projectile", static_cast<std::size_t>(p.id));
        mark.x = X(at);
        mark.y = Y(at);
        mark.colour = p.colour;
        if (p.end == Flight::Hit) {
            mark.shape = Shape::Cross;
            mark.size = kStyle.crossHalf;
        } else {
            mark.shape = Shape::Circle;
            mark.size = kStyle.missRadius;
        }
        items_.push_back(mark);
    }

    void Number(const NumberSpot& spot, std::size_t index, const std::string& text) {
        DrawItem number;
        number.shape = Shape::Text;
        number.key = Key("number", index);
        number.x = X(spot.at) + spot.dx;
        number.y = Y(spot.at) + spot.dy;
        number.text = text;
        number.anchor = spot.endAnchored ? "end" : "start";
        number.font = "number";
        number.colour = spot.colour;
        labels_.push_back(number);
    }

    // The texts go last: over every mark and path.
    void Finish() { items_.insert(items_.end(), labels_.begin(), labels_.end()); }

    const Scene& scene_;
    const View view_;
    std::vector<DrawItem>& items_;
    std::vector<DrawItem> labels_;
};

// Where a projectile is at `time` between its recorded updates, and the update under way (its
// index; the number of updates once it has made them all). A hit's last update reaches the hit
// when it hit.
struct Whereabouts {
    ScenePoint at;
    std::size_t update;
};

Whereabouts Locate(const SceneProjectile& p, double time) {
    const std::size_t n = p.points.size();
    auto reached = [&](std::size_t i) {
        return i + 1 == n && p.end == Flight::Hit ? std::min(p.times[i], p.endTime) : p.times[i];
    };
    std::size_t i = 0;
    while (i < n && reached(i) <= time) {
        ++i;
    }
    if (i == n) {
        return {n == 0 ? p.launch : p.points.back(), n};
    }
    const double fromTime = i == 0 ? p.launchTime : reached(i - 1);
    const ScenePoint from = i == 0 ? p.launch : p.points[i - 1];
    const ScenePoint& to = p.points[i];
    const double span = reached(i) - fromTime;
    const double s = span > 0.0 ? (time - fromTime) / span : 1.0;
    return {
        {from.u + (to.u - from.u) * s, from.v + (to.v - from.v) * s, from.h + (to.h - from.h) * s},
        i};
}

int TargetAt(const Scene& scene, double time) {
    int target = -1;
    for (const Scene::Target& t : scene.targets) {
        if (t.time <= time) {
            target = t.actor;
        }
    }
    return target;
}

void DrawMomentView(const Scene& scene, double time, View view, std::vector<DrawItem>& items) {
    Painter paint(scene, view, items);
    std::vector<bool> onEdge(scene.actors.size());
    for (std::size_t i = 0; i < scene.actors.size(); ++i) {
        const ScenePoint p = scene.actors[i].At(time, scene.duration);
        onEdge[i] = paint.Edge(i, p);
        if (!onEdge[i]) {
            paint.Mark(i, p, false, "", Key("actor", i));
        }
    }
    const int target = TargetAt(scene, time);
    if (target >= 0 && !onEdge[static_cast<std::size_t>(target)]) {
        const SceneActor& a = scene.actors[static_cast<std::size_t>(target)];
        const ScenePoint p = a.At(time, scene.duration);
        DrawItem ring;
        ring.shape = Shape::Ring;
        ring.key = "target";
        ring.x = paint.X(p);
        ring.y = paint.Y(p);
        ring.colour = std::string(kStyle.targetRing);
        ring.width = kStyle.targetRingWidth;
        if (view == View::Top) {
            ring.size = paint.Radius(a) + kStyle.ringGap;
        } else {
            ring.size = paint.BodyWidth(a.radius) + 2.0 * kStyle.ringGap;
            ring.tall = a.height * scene.frame.scale + kStyle.ringGap;
        }
        items.push_back(ring);
    }
    paint.Player();

    for (const SceneProjectile& p : scene.projectiles) {
        if (time < p.launchTime) {
            continue;
        }
        const Whereabouts now = Locate(p, time);
        std::vector<ScenePoint> trail{p.launch};
        trail.insert(trail.end(), p.points.begin(),
                     p.points.begin() + static_cast<std::ptrdiff_t>(now.update));
        trail.push_back(now.at);
        const std::string key = Key("projectile", static_cast<std::size_t>(p.id));
        paint.Path(key, trail, p.colour, paint.TrailDash(p), kStyle.trailWidth);
        if (p.end != Flight::Flying && time >= p.endTime) {
            paint.End(p);
            continue;
        }
        DrawItem dot;
        dot.shape = Shape::Dot;
        dot.key = key;
        dot.x = paint.X(now.at);
        dot.y = paint.Y(now.at);
        dot.size = kStyle.dotRadius;
        dot.colour = p.colour;
        items.push_back(dot);
        // The aim point it turned toward in the update under way.
        const int aim = now.update < p.targets.size() ? p.targets[now.update] : -1;
        if (aim >= 0) {
            const SceneActor& a = scene.actors[static_cast<std::size_t>(aim)];
            const double began = now.update == 0 ? p.launchTime : p.times[now.update - 1];
            ScenePoint point = a.At(began, scene.duration);
            point.h += a.aimHeight;
            const std::string aimKey = Key("aim", static_cast<std::size_t>(p.id));
            paint.Path(aimKey, {now.at, point}, p.colour,
                       Fixed(kStyle.aimDash[0], 0) + " " + Fixed(kStyle.aimDash[1], 0),
                       kStyle.aimWidth);
            DrawItem ring;
            ring.shape = Shape::Ring;
            ring.key = aimKey;
            ring.x = paint.X(point);
            ring.y = paint.Y(point);
            ring.size = kStyle.aimRadius;
            ring.width = kStyle.aimWidth;
            ring.colour = p.colour;
            items.push_back(ring);
        }
        DrawItem number;
        number.shape = Shape::Text;
        number.key = Key("flying", static_cast<std::size_t>(p.id));
        const bool left = dot.x + kStyle.numberRightRoom > scene.Width();
        number.x = dot.x + (left ? kStyle.numberLeftDx : kStyle.numberDx);
        number.y = dot.y + kStyle.numberDy;
        number.text = std::to_string(p.id);
        number.anchor = left ? "end" : "start";
        number.font = "number";
        number.colour = p.colour;
        paint.labels_.push_back(number);
    }

    const std::vector<NumberSpot>& spots = scene.Numbers(view);
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const NumberSpot::Text* shown = nullptr;
        for (const NumberSpot::Text& text : spots[k].texts) {
            if (text.time <= time) {
                shown = &text;
            }
        }
        if (shown != nullptr) {
            paint.Number(spots[k], k, shown->text);
        }
    }
    for (std::size_t i = 0; i < scene.actors.size(); ++i) {
        if (!onEdge[i]) {
            paint.Name(i, scene.actors[i].At(time, scene.duration), time);
        }
    }
    paint.Finish();
}

void DrawStoryView(const Scene& scene, View view, std::vector<DrawItem>& items) {
    Painter paint(scene, view, items);
    const std::string walk(kStyle.walk);
    std::vector<bool> onEdge(scene.actors.size());
    for (std::size_t i = 0; i < scene.actors.size(); ++i) {
        const SceneActor& a = scene.actors[i];
        onEdge[i] = paint.Edge(i, a.start);
        if (onEdge[i]) {
            continue;
        }
        const bool walks = a.start.u != a.end.u || a.start.v != a.end.v || a.start.h != a.end.h;
        // A walker that was hit is drawn where each hit found it; where it started, outlined.
        const bool hitAway = walks && !a.hits.empty();
        if (walks) {
            if (view == View::Top) {
                paint.Path(Key("walk", i), {a.start, a.end}, walk, std::string(kStyle.walkDash),
                           kStyle.walkWidth);
            }
            paint.Mark(i, a.end, true, std::string(kStyle.endDash), Key("actor", i));
            if (view == View::Top) {
                // Its place at whole seconds, so that a chase can be read off the picture.
                const double every = std::max(1.0, RoundStep(scene.duration / 10.0));
                for (double t = every; t < scene.duration; t += every) {
                    const ScenePoint p = a.At(t, scene.duration);
                    DrawItem tick;
                    tick.shape = Shape::Dot;
                    tick.key = Key("tick", i);
                    tick.x = paint.X(p);
                    tick.y = paint.Y(p);
                    tick.size = kStyle.tickRadius;
                    tick.colour = walk;
                    items.push_back(tick);
                    DrawItem label;
                    label.shape = Shape::Text;
                    label.key = tick.key;
                    label.x = tick.x + kStyle.tickLabelDx;
                    label.y = tick.y + kStyle.tickLabelDy;
                    label.text = Fixed(t, 0) + " s";
                    label.anchor = "start";
                    label.font = "tick";
                    label.colour = walk;
                    paint.labels_.push_back(label);
                }
            }
        }
        paint.Mark(i, a.start, hitAway, "", Key("actor", i));
        if (hitAway) {
            for (const std::size_t h : a.hits) {
                paint.Mark(i, scene.projectiles[h].hitActorAt, false, "", Key("actor", i));
            }
        }
    }
    paint.Player();
    for (const SceneProjectile& p : scene.projectiles) {
        std::vector<ScenePoint> trail{p.launch};
        trail.insert(trail.end(), p.points.begin(), p.points.end());
        paint.Path(Key("projectile", static_cast<std::size_t>(p.id)), trail, p.colour,
                   paint.TrailDash(p), kStyle.trailWidth);
        paint.End(p);
    }
    const std::vector<NumberSpot>& spots = scene.Numbers(view);
    for (std::size_t k = 0; k < spots.size(); ++k) {
        paint.Number(spots[k], k, spots[k].whole);
    }
    for (std::size_t i = 0; i < scene.actors.size(); ++i) {
        if (!onEdge[i]) {
            paint.Name(i, scene.actors[i].start, 0.0);
        }
    }
    paint.Finish();
}

} // namespace

Drawing DrawMoment(const Scene& scene, double time) {
    Drawing drawing;
    DrawMomentView(scene, time, View::Top, drawing.top);
    DrawMomentView(scene, time, View::Side, drawing.side);
    return drawing;
}

Drawing DrawStory(const Scene& scene) {
    Drawing drawing;
    DrawStoryView(scene, View::Top, drawing.top);
    DrawStoryView(scene, View::Side, drawing.side);
    return drawing;
}

} // namespace sandbox
