#include "sandbox/picture/scene_layout.h"

#include "sandbox/common/text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace sandbox {
namespace {

// An actor farther from the player than this many times the scene's reach so far (and this much
// more) is an outlier: fitting it would shrink the rest of the action into a corner.
constexpr double kOutlierFactor = 3.0;
constexpr double kOutlierSlack = 1000.0;

struct Box {
    double left, top, right, bottom;
    bool Covers(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

class Layout {
public:
    explicit Layout(const Report& report) : playback_(*report.playback), report_(report) {
        const Playback& playback = playback_;
        scene_.axes = PlayerAxes(playback.actors.front().start, playback.scenario.player.facing);
        scene_.actors.resize(playback.actors.size());
    }

    SceneLayout Build() {
        Thin();
        FindOutliers();
        Fit();
        for (std::size_t i = 1; i < scene_.actors.size(); ++i) {
            const ActorLayout& a = scene_.actors[i];
            scene_.notDrawn += a.drawn ? 0 : 1;
            scene_.notLabelled += a.labelled ? 0 : 1;
            scene_.outliers += a.outlier ? 1 : 0;
        }
        PlaceLabels(true);
        PlaceLabels(false);
        return std::move(scene_);
    }

private:
    ActorOutcome Outcome(std::size_t i) const {
        return i < report_.actors.size() ? report_.actors[i].outcome : ActorOutcome::PassedOver;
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
            scene_.actors[i].distance = Distance(playback_.actors[i].start);
            if (Outcome(i) == ActorOutcome::PassedOver) {
                passed.emplace_back(scene_.actors[i].distance, i);
            }
        }
        scene_.actors[0].drawn = false; // the player has a shape of its own
        scene_.actors[0].labelled = true;
        auto keepNearest = [&](std::size_t keep, bool ActorLayout::*flag) {
            if (passed.size() <= keep) {
                return;
            }
            std::nth_element(passed.begin(), passed.begin() + static_cast<std::ptrdiff_t>(keep),
                             passed.end());
            for (auto it = passed.begin() + static_cast<std::ptrdiff_t>(keep); it != passed.end();
                 ++it) {
                scene_.actors[it->second].*flag = false;
            }
        };
        keepNearest(kMaxPassedOverDrawn, &ActorLayout::drawn);
        keepNearest(kMaxPassedOverLabelled, &ActorLayout::labelled);
    }

    // Only a passed-over actor can be an outlier: whatever was hit or targeted is the story.
    // From the nearest out, an actor belongs to the scene while it stands within three times the
    // farthest one so far (and 1,000 units more); past the first that does not, every actor is
    // an outlier. A crowd grows the scene step by step; one far actor stands alone.
    void FindOutliers() {
        double reach = 0.0;
        std::vector<std::pair<double, std::size_t>> passed;
        for (std::size_t i = 1; i < scene_.actors.size(); ++i) {
            if (!scene_.actors[i].drawn) {
                continue;
            }
            if (Outcome(i) == ActorOutcome::PassedOver) {
                passed.emplace_back(scene_.actors[i].distance, i);
            } else {
                reach = std::max(reach, scene_.actors[i].distance);
            }
        }
        std::sort(passed.begin(), passed.end());
        bool beyond = false;
        for (const auto& [distance, i] : passed) {
            beyond = beyond || distance > reach * kOutlierFactor + kOutlierSlack;
            scene_.actors[i].outlier = beyond;
            reach = beyond ? reach : std::max(reach, distance);
        }
    }

    void Fit() {
        FrameFit fit(scene_.axes, kPlayerHeight);
        for (std::size_t i = 1; i < playback_.actors.size(); ++i) {
            if (!scene_.actors[i].drawn || scene_.actors[i].outlier) {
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
    }

    // The name's box when its text starts (or ends) at the offset from the mark.
    // A second line (the reason a passed-over actor was passed over) hangs below the name.
    static Box BoxAt(double x, double y, const LabelOffset& place, double width, bool twoLines) {
        const double left = place.endAnchored ? x + place.dx - width : x + place.dx;
        return {left, y + place.dy - 11.0, left + width, y + place.dy + (twoLines ? 16.0 : 3.0)};
    }

    // Names go right of the mark, else left, above or below it, the first place where they cover
    // no other name and no other mark. Hit and targeted actors are placed first and always named;
    // a passed-over actor whose name fits nowhere, the nearest to the player placed first, goes
    // unnamed. Outliers are named at the frame's edge, not here.
    void PlaceLabels(bool top) {
        // Each box with the actor it belongs to: an actor's own mark does not count against its
        // name. The player's mark and name belong to index 0.
        std::vector<std::pair<Box, std::size_t>> taken;
        std::vector<std::pair<double, std::size_t>> order;
        for (std::size_t i = 1; i < playback_.actors.size(); ++i) {
            const ActorLayout& a = scene_.actors[i];
            if (!a.drawn || a.outlier) {
                continue;
            }
            const MarkAt mark = Mark(i, top);
            const double x = mark.x, y = mark.y, r = mark.r;
            taken.push_back({{x - r, y - r, x + r, y + r}, i});
            if (a.labelled) {
                const bool story = Outcome(i) != ActorOutcome::PassedOver;
                order.emplace_back(story ? -1.0 : a.distance, i);
            }
        }
        // The player's mark and name.
        const double playerY = top ? scene_.TopY(0.0) : scene_.SideY(scene_.axes.origin.z);
        taken.push_back(
            {{scene_.X(0.0) - 10.0, playerY - (top ? 10.0 : kPlayerHeight * scene_.frame.scale),
              scene_.X(0.0) + 50.0, playerY + (top ? 28.0 : 18.0)},
             0});
        std::sort(order.begin(), order.end());
        for (const auto& [distance, index] : order) {
            const std::size_t i = index; // a lambda below captures it: no structured binding
            const MarkAt mark = Mark(i, top);
            const double x = mark.x, y = mark.y, r = mark.r;
            const bool story = distance < 0.0;
            const std::string& note = i < report_.actors.size() ? report_.actors[i].note : "";
            const bool twoLines = top && !story && !note.empty();
            const double width = std::max(LabelWidth(playback_.Name(i).size()),
                                          twoLines ? 0.85 * LabelWidth(note.size()) : 0.0);
            constexpr LabelSide places[] = {LabelSide::Right, LabelSide::Left, LabelSide::Above,
                                            LabelSide::Below};
            std::optional<LabelSide> chosen;
            for (const LabelSide place : places) {
                const Box box = BoxAt(x, y, OffsetOf(place, r, width, top), width, twoLines);
                if (std::none_of(taken.begin(), taken.end(), [&](const auto& other) {
                        return other.second != i && box.Covers(other.first);
                    })) {
                    chosen = place;
                    break;
                }
            }
            if (!chosen && story) {
                chosen = places[0];
            }
            ActorLayout& a = scene_.actors[i];
            if (!chosen) {
                if (top) {
                    a.labelled = false;
                    ++scene_.notLabelled;
                }
                continue;
            }
            taken.push_back({BoxAt(x, y, OffsetOf(*chosen, r, width, top), width, twoLines), i});
            (top ? a.top : a.side) = chosen;
        }
    }

    struct MarkAt {
        double x, y, r;
    };

    // The actor's mark at the fitted scale: its disc from above, its body's top from the side.
    MarkAt Mark(std::size_t i, bool top) const {
        const ActorRecord& a = playback_.actors[i];
        const sim::ActorDesc& desc = playback_.Desc(i);
        const double r = std::max(desc.radius * scene_.frame.scale, 5.0);
        const double x = scene_.X(scene_.axes.U(a.start));
        if (top) {
            return {x, scene_.TopY(scene_.axes.V(a.start)), r};
        }
        return {x, scene_.SideY(PlayerAxes::H(a.start) + desc.height), std::max(r, 3.0)};
    }

    const Playback& playback_;
    const Report& report_;
    SceneLayout scene_;
};

} // namespace

LabelOffset OffsetOf(LabelSide side, double radius, double width, bool topView) {
    switch (side) {
    case LabelSide::Right:
        return {radius + 4.0, topView ? -2.0 : -4.0, false};
    case LabelSide::Left:
        return {-radius - 4.0, topView ? -2.0 : -4.0, true};
    case LabelSide::Above:
        return {-width / 2.0, -radius - 4.0, false};
    case LabelSide::Below:
        return {-width / 2.0, radius + 14.0, false};
    }
    return {};
}

PlotLimits SceneLimits() {
    PlotLimits limits;
    limits.maxWidth = 900.0;
    limits.maxHeight = 380.0;
    limits.maxSideHeight = 220.0;
    limits.minPanel = 120.0;
    return limits;
}

std::string LeftOutNote(const SceneLayout& scene) {
    std::string text;
    if (scene.notLabelled > 0) {
        text = Grouped(scene.notLabelled) +
               (scene.notLabelled == 1 ? " passed-over actor" : " passed-over actors") +
               " not labelled";
        if (scene.notDrawn > 0) {
            text += "; " + Grouped(scene.notDrawn) + " of them not drawn (only the " +
                    Grouped(kMaxPassedOverDrawn) + " nearest the player are)";
        }
    }
    if (scene.outliers > 0) {
        text += std::string(text.empty() ? "" : "; ") + Counted(scene.outliers, "actor", "actors") +
                " too far off for the frame, marked at its edge with the distance";
    }
    return text;
}

double LabelWidth(std::size_t characters) {
    return 7.2 * static_cast<double>(characters) + 2.0;
}

SceneLayout LayOutScene(const Report& report) {
    return Layout(report).Build();
}

} // namespace sandbox
