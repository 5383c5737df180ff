// Building the scene: which actors are drawn and named, the frame that fits the action, the actors
// too far off for it, each drawn actor and projectile in the player's axes, and the texts around.

#include <algorithm>
#include <cmath>
#include <utility>

#include "sandbox/common/columns.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/picture/label_boxes.h"
#include "sandbox/picture/label_placement.h"
#include "sandbox/picture/legend.h"
#include "sandbox/picture/number_spots.h"
#include "sandbox/picture/scene.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

// An actor farther from the player than this many times the scene's reach so far (and this much
// more) is an outlier: fitting it would shrink the rest of the action into a corner.
constexpr double kOutlierFactor = 3.0;
constexpr double kOutlierSlack = 1000.0;
// The description under the title: lines of so many columns, and so many lines at most (the
// report holds it whole).
constexpr std::size_t kDescriptionColumns = 140;
constexpr std::size_t kDescriptionLines = 6;

// The pixel sizes both outputs are laid out for: a 1280x800 screen holds the page's two views.
PlotLimits SceneLimits() {
    PlotLimits limits;
    limits.maxWidth = 900.0;
    limits.maxHeight = 380.0;
    limits.maxSideHeight = 220.0;
    limits.minPanel = 120.0;
    return limits;
}

std::string OutcomeColour(ActorOutcome outcome) {
    switch (outcome) {
    case ActorOutcome::Hit:
        return std::string(kSceneStyle.hit);
    case ActorOutcome::Targeted:
        return std::string(kSceneStyle.targeted);
    case ActorOutcome::PassedOver:
        break;
    }
    return std::string(kSceneStyle.passedOver);
}

class SceneBuilder {
public:
    explicit SceneBuilder(const Report& report)
        : report_(report), playback_(*report.playback), drawn_(playback_.actors.size(), true),
          named_(playback_.actors.size(), true), outlier_(playback_.actors.size(), false),
          distance_(playback_.actors.size(), 0.0) {
        const Scenario& scenario = playback_.scenario;
        scene_.axes = PlayerAxes(playback_.actors.front().start, scenario.player.facing);
        scene_.duration = scenario.duration;
        scene_.step = scenario.timeStep;
    }

    Scene Build() {
        Thin();
        FindOutliers();
        Fit();
        Actors();
        Projectiles();
        Timeline();
        // An outlier that the view holds anyway is named, however far off.
        scene_.nameOrder = NamesInTurn(naming_);
        for (std::size_t i = 0; i < scene_.actors.size(); ++i) {
            if (scene_.actors[i].outlier && !naming_[i].named) {
                scene_.nameOrder.push_back(i);
            }
        }
        Labels(View::Top);
        Labels(View::Side);
        Texts();
        return std::move(scene_);
    }

private:
    ActorOutcome Outcome(std::size_t i) const { return report_.actors[i].outcome; }

    ScenePoint At(sim::Vec3 p) const {
        return {scene_.axes.U(p), scene_.axes.V(p), PlayerAxes::H(p)};
    }

    // Up counts as much as across: an actor high above is as far off as one far to the side.
    double Distance(sim::Vec3 p) const {
        return std::hypot(scene_.axes.U(p), scene_.axes.V(p),
                          PlayerAxes::H(p) - scene_.axes.origin.z);
    }

    // Every actor that was hit or targeted is drawn and named; of those only passed over, the
    // nearest to the player.
    void Thin() {
        std::vector<std::pair<double, std::size_t>> passed;
        for (std::size_t i = 1; i < playback_.actors.size(); ++i) {
            distance_[i] = Distance(playback_.actors[i].start);
            if (Outcome(i) == ActorOutcome::PassedOver) {
                passed.emplace_back(distance_[i], i);
            }
        }
        auto keepNearest = [&](std::size_t keep, std::vector<bool>& flags) {
            if (passed.size() <= keep) {
                return;
            }
            std::nth_element(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(keep),
                             passed.end());
            for (auto it = passed.begin() + static_cast<std::ptrdiff_t>(keep); it != passed.end();
                 ++it) {
                flags[it->second] = false;
            }
        };
        keepNearest(kMaxPassedOverDrawn, drawn_);
        keepNearest(kMaxPassedOverLabelled, named_);
        for (std::size_t i = 1; i < drawn_.size(); ++i) {
            notDrawn_ += drawn_[i] ? 0 : 1;
            notNamed_ += named_[i] ? 0 : 1;
        }
    }

    // Only a passed-over actor can be an outlier: whatever was hit or targeted is the story.
    // From the nearest out, an actor belongs to the scene while it stands within three times the
    // farthest one so far (and 1,000 units more); past the first that does not, every actor is
    // an outlier. A crowd grows the scene step by step; one far actor stands alone.
    void FindOutliers() {
        double reach = 0.0;
        std::vector<std::pair<double, std::size_t>> passed;
        for (std::size_t i = 1; i < drawn_.size(); ++i) {
            if (!drawn_[i]) {
                continue;
            }
            if (Outcome(i) == ActorOutcome::PassedOver) {
                passed.emplace_back(distance_[i], i);
            } else {
                reach = std::max(reach, distance_[i]);
            }
        }
        std::sort(passed.begin(), passed.end());
        bool beyond = false;
        for (const auto& [distance, i] : passed) {
            beyond = beyond || distance > reach * kOutlierFactor + kOutlierSlack;
            outlier_[i] = beyond;
            outliers_ += beyond ? 1 : 0;
            reach = beyond ? reach : std::max(reach, distance);
        }
    }

    void Fit() {
        FrameFit fit(scene_.axes, kSceneStyle.playerHeight);
        for (std::size_t i = 1; i < drawn_.size(); ++i) {
            if (!drawn_[i] || outlier_[i]) {
                continue;
            }
            const ActorRecord& a = playback_.actors[i];
            const sim::ActorDesc& desc = playback_.Desc(i);
            const double top = std::max(desc.height, desc.aimNodeHeight);
            fit.IncludeBody(a.start, desc.radius, top);
            fit.IncludeBody(a.end, desc.radius, top);
        }
        for (const FlightRecord& p : playback_.projectiles) {
            for (const FlightPoint& r : p.track) {
                fit.IncludeFlight(r.position);
            }
        }
        scene_.frame = fit.Fit(SceneLimits());
        scene_.gridStep = GridStep(scene_.frame.scale, kSceneStyle.gridSpacing);
        for (const Range* range : {&scene_.frame.v, &scene_.frame.h}) {
            for (const double value : Multiples(*range, scene_.gridStep)) {
                scene_.gridNumberWidth =
                    std::max(scene_.gridNumberWidth,
                             TextBoxOf(Fixed(value, 0), kSceneStyle.gridSize, false).width);
            }
        }
    }

    // The drawn actors, the crowd first and what was hit last: nothing of the story lies under
    // the grey of those passed over.
    void Actors() {
        std::vector<std::size_t> order;
        for (std::size_t i = 1; i < drawn_.size(); ++i) {
            if (drawn_[i]) {
                order.push_back(i);
            }
        }
        auto rank = [&](std::size_t i) {
            switch (Outcome(i)) {
            case ActorOutcome::PassedOver:
                return 0;
            case ActorOutcome::Targeted:
                return 1;
            case ActorOutcome::Hit:
                break;
            }
            return 2;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
        sceneIndex_.assign(playback_.actors.size(), -1);
        for (const std::size_t i : order) {
            const ActorRecord& a = playback_.actors[i];
            const sim::ActorDesc& desc = playback_.Desc(i);
            SceneActor actor;
            actor.actor = i;
            actor.name = report_.Name(i);
            actor.outcome = Outcome(i);
            actor.note = actor.outcome == ActorOutcome::PassedOver ? report_.actors[i].note : "";
            actor.colour = OutcomeColour(actor.outcome);
            actor.radius = Sane(desc.radius);
            actor.height = Sane(desc.height);
            actor.aimHeight = Sane(desc.aimNodeHeight);
            actor.start = At(a.start);
            actor.end = At(a.end);
            actor.outlier = outlier_[i];
            actor.distance = Grouped(static_cast<std::size_t>(distance_[i])) + " away";
            sceneIndex_[i] = static_cast<int>(scene_.actors.size());
            // Whatever was hit or targeted is named before the crowd, the nearest of it first.
            naming_.push_back(
                {named_[i], actor.outcome == ActorOutcome::PassedOver ? distance_[i] : -1.0});
            scene_.actors.push_back(std::move(actor));
        }
    }

    int SceneIndex(std::optional<std::size_t> actor) const {
        return actor ? sceneIndex_[*actor] : -1;
    }

    void Projectiles() {
        for (std::size_t f = 0; f < playback_.projectiles.size(); ++f) {
            const FlightRecord& flight = playback_.projectiles[f];
            const ProjectileReport& line = report_.projectiles[f];
            SceneProjectile p;
            p.id = flight.id;
            p.colour = ProjectileColour(p.id);
            p.steered = !line.steered.empty();
            p.launchTime = line.launchTime;
            p.launch = At(flight.launch);
            for (std::size_t u = 0; u < flight.track.size(); ++u) {
                const FlightPoint& point = flight.track[u];
                p.times.push_back(playback_.UpdateEnds(flight, u));
                p.points.push_back(At(point.position));
                p.targets.push_back(point.steered && point.target >= 0
                                        ? SceneIndex(static_cast<std::size_t>(point.target))
                                        : -1);
            }
            p.end = line.flight;
            p.endTime = line.endTime;
            p.endMark = {EndMark(p, View::Top), EndMark(p, View::Side)};
            if (line.hitActor && sceneIndex_[*line.hitActor] >= 0) {
                p.hitActor = static_cast<std::size_t>(sceneIndex_[*line.hitActor]);
                p.hitActorAt = At(flight.hitActorPosition);
                scene_.actors[*p.hitActor].hits.push_back(scene_.projectiles.size());
            }
            scene_.projectiles.push_back(std::move(p));
        }
    }

    // A hit is marked where it hit. A miss is marked where it was last seen, or where it leaves
    // the view for good: on its path at the view's border, not where it may end far outside.
    ScenePoint EndMark(const SceneProjectile& p, View view) const {
        const ScenePoint last = p.points.empty() ? p.launch : p.points.back();
        if (p.end == Flight::Hit) {
            return last;
        }
        const double width = scene_.Width(), height = scene_.Height(view);
        const double inset = kSceneStyle.edgeInset;
        std::vector<std::pair<double, double>> pixels{
            {scene_.X(p.launch), scene_.Y(p.launch, view)}};
        for (const ScenePoint& point : p.points) {
            pixels.emplace_back(scene_.X(point), scene_.Y(point, view));
        }
        auto inside = [&](const std::pair<double, double>& q) {
            return q.first >= 0.0 && q.first <= width && q.second >= 0.0 && q.second <= height;
        };
        std::optional<std::size_t> lastInside;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (inside(pixels[i])) {
                lastInside = i;
            }
        }
        std::pair<double, double> mark;
        if (!lastInside || *lastInside + 1 == pixels.size()) {
            mark = {std::clamp(pixels.back().first, inset, width - inset),
                    std::clamp(pixels.back().second, inset, height - inset)};
        } else {
            // The step that leaves: cut at the first border it crosses.
            const auto [x0, y0] = pixels[*lastInside];
            const auto [x1, y1] = pixels[*lastInside + 1];
            double t = 1.0;
            auto cut = [&](double from, double to, double border) {
                if ((to - border) * (from - border) < 0.0) {
                    t = std::min(t, (border - from) / (to - from));
                }
            };
            cut(x0, x1, 0.0);
            cut(x0, x1, width);
            cut(y0, y1, 0.0);
            cut(y0, y1, height);
            mark = {x0 + (x1 - x0) * t, y0 + (y1 - y0) * t};
        }
        // Back into the scene: a view's pixels fix two of the three axes; the third is kept.
        ScenePoint at = last;
        at.u = mark.first / scene_.frame.scale + scene_.frame.u.low;
        (view == View::Top ? at.v : at.h) =
            (view == View::Top ? scene_.frame.v.high : scene_.frame.h.high) -
            mark.second / scene_.frame.scale;
        return at;
    }

    // The labels of a view: the player's name; the names of what was hit or targeted; the
    // projectiles' numbers, clear of those; then the crowd's names, clear of all of them.
    void Labels(View view) {
        scene_.playerLabel[view == View::Top ? 0 : 1] = PlacePlayerLabel(scene_, view);
        std::vector<PlacedName> storyNames;
        PlaceNames(scene_, view, naming_, {}, &storyNames);
        std::vector<NumberSpot>& numbers =
            view == View::Top ? scene_.topNumbers : scene_.sideNumbers;
        numbers = GatherNumbers(scene_, view, storyNames);
        std::vector<LabelBox> reserved;
        for (const NumberSpot& spot : numbers) {
            reserved.push_back(NumberBox(scene_, view, spot));
        }
        const std::size_t yielding = PlaceNames(scene_, view, naming_, reserved);
        notNamed_ += view == View::Top ? yielding : 0;
    }

    // The target after each shot or cast, and each switch of homing.
    void Timeline() {
        for (const ShotReport& shot : report_.shots) {
            scene_.targets.push_back({shot.time, SceneIndex(shot.target)});
        }
        for (const Notification& notice : playback_.notifications) {
            scene_.homingSwitches.push_back({notice.time, notice.homingOff});
        }
    }

    void Texts() {
        const Scenario& scenario = playback_.scenario;
        scene_.title = "Veerbolt sandbox: " + Shortened(scenario.name, kTitleColumns);
        if (!scenario.description.empty()) {
            scene_.description = Wrap(Printable(scenario.description), kDescriptionColumns);
            if (scene_.description.size() > kDescriptionLines) {
                scene_.description.resize(kDescriptionLines);
                std::string& last = scene_.description.back();
                const std::size_t columns = ColumnsOf(last);
                last = columns < kDescriptionColumns ? last + std::string(kEllipsis)
                                                     : Shortened(last, columns - 1);
            }
        }
        std::string& text = scene_.leftOut;
        if (notNamed_ > 0) {
            text = Grouped(notNamed_) +
                   (notNamed_ == 1 ? " passed-over actor" : " passed-over actors") +
                   " not labelled";
            if (notDrawn_ > 0) {
                text += "; " + Grouped(notDrawn_) + " of them not drawn (only the " +
                        Grouped(kMaxPassedOverDrawn) + " nearest the player are)";
            }
        }
        if (outliers_ > 0) {
            text += std::string(text.empty() ? "" : "; ") + Counted(outliers_, "actor", "actors") +
                    " too far off for the frame, marked at its edge with the distance";
        }
    }

    const Report& report_;
    const Playback& playback_;
    Scene scene_;
    std::vector<bool> drawn_, named_, outlier_; // by playback actor
    std::vector<double> distance_;
    std::vector<int> sceneIndex_;   // by playback actor: index in scene_.actors, or -1
    std::vector<NameOrder> naming_; // by scene actor
    std::size_t notDrawn_ = 0, notNamed_ = 0, outliers_ = 0;
};

} // namespace

ScenePoint SceneActor::At(double time, double duration) const {
    const double s = duration > 0.0 ? std::clamp(time / duration, 0.0, 1.0) : 0.0;
    return {start.u + (end.u - start.u) * s, start.v + (end.v - start.v) * s,
            start.h + (end.h - start.h) * s};
}

Scene BuildScene(const Report& report) {
    return SceneBuilder(report).Build();
}

} // namespace sandbox
