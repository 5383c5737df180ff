#include "sandbox/picture/label_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sandbox/common/columns.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

// Names are placed again this often while actors walk, and at most so many times.
constexpr double kPlacedEvery = 0.1;
constexpr std::size_t kMostPlacements = 400;

struct Box {
    double left, top, right, bottom;
    bool Covers(const Box& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

class NamePlacer {
public:
    NamePlacer(Scene& scene, View view, const std::vector<NameOrder>& naming)
        : scene_(scene), view_(view), naming_(naming),
          places_(view == View::Top ? kSceneStyle.topLabels : kSceneStyle.sideLabels) {
        for (std::size_t i = 0; i < scene.actors.size(); ++i) {
            if (naming[i].named && !scene.actors[i].outlier) {
                order_.push_back(i);
            }
        }
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            return naming[a].order < naming[b].order;
        });
    }

    std::size_t PlaceAll() {
        const bool walking = std::any_of(scene_.actors.begin(), scene_.actors.end(),
                                         [](const SceneActor& a) { return a.Walks(); });
        const std::size_t placements =
            walking ? std::clamp<std::size_t>(
                          static_cast<std::size_t>(std::ceil(scene_.duration / kPlacedEvery)), 1,
                          kMostPlacements)
                    : 0;
        std::size_t yieldingAtStart = 0;
        for (std::size_t k = 0; k <= placements; ++k) {
            const double time = placements == 0 ? 0.0
                                                : scene_.duration * static_cast<double>(k) /
                                                      static_cast<double>(placements);
            const std::vector<std::optional<std::size_t>> sides = PlaceAt(time);
            for (const std::size_t i : order_) {
                std::vector<LabelFrom>& labels =
                    view_ == View::Top ? scene_.actors[i].topLabel : scene_.actors[i].sideLabel;
                if (labels.empty() || labels.back().side != sides[i]) {
                    labels.push_back({time, sides[i]});
                }
                yieldingAtStart += k == 0 && !sides[i] ? 1 : 0;
            }
        }
        return yieldingAtStart;
    }

private:
    struct Mark {
        double x, y, r;
    };

    // The actor's mark: its disc from above, its body's top from the side.
    Mark MarkOf(std::size_t i, double time) const {
        const SceneActor& a = scene_.actors[i];
        const ScenePoint p = a.At(time, scene_.duration);
        const double r = std::max(a.radius * scene_.frame.scale, kSceneStyle.markLeastRadius);
        if (view_ == View::Top) {
            return {scene_.X(p), scene_.Y(p, View::Top), r};
        }
        return {scene_.X(p), scene_.Y({p.u, p.v, p.h + a.height}, View::Side), r};
    }

    Box BoxOf(const Mark& mark, const LabelPlace& place, double width, bool twoLines) const {
        const double x = mark.x + place.dxPerRadius * mark.r + place.dx0;
        const double y = mark.y + place.dyPerRadius * mark.r + place.dy0;
        const double left = place.anchor == "end"      ? x - width
                            : place.anchor == "middle" ? x - width / 2.0
                                                       : x;
        return {left, y - kSceneStyle.nameAscent, left + width,
                y + (twoLines ? kSceneStyle.noteDescent : kSceneStyle.nameDescent)};
    }

    bool Inside(const Box& box) const {
        return box.left >= 0.0 && box.top >= 0.0 && box.right <= scene_.Width() &&
               box.bottom <= scene_.Height(view_);
    }

    std::vector<std::optional<std::size_t>> PlaceAt(double time) const {
        // Each box with the actor it belongs to: an actor's own mark does not count against its
        // name. The player's belongs to no actor.
        constexpr std::size_t kPlayer = static_cast<std::size_t>(-1);
        std::vector<std::pair<Box, std::size_t>> taken;
        for (std::size_t i = 0; i < scene_.actors.size(); ++i) {
            if (!scene_.actors[i].outlier) {
                const Mark m = MarkOf(i, time);
                taken.push_back({{m.x - m.r, m.y - m.r, m.x + m.r, m.y + m.r}, i});
            }
        }
        const double px = scene_.X({0.0, 0.0, scene_.axes.origin.z});
        const double py = scene_.Y({0.0, 0.0, scene_.axes.origin.z}, view_);
        const double playerTall = kSceneStyle.playerHeight * scene_.frame.scale;
        taken.push_back({view_ == View::Top ? Box{px - 10.0, py - 10.0, px + 50.0, py + 28.0}
                                            : Box{px - 10.0, py - playerTall, px + 50.0, py + 18.0},
                         kPlayer});

        std::vector<std::optional<std::size_t>> sides(scene_.actors.size());
        for (const std::size_t i : order_) {
            const SceneActor& a = scene_.actors[i];
            const Mark mark = MarkOf(i, time);
            const bool story = naming_[i].order < 0.0;
            const bool twoLines = view_ == View::Top && !a.note.empty();
            const double width = std::max(
                NameWidth(ColumnsOf(a.name)),
                twoLines ? kSceneStyle.noteWidthFactor * NameWidth(ColumnsOf(a.note)) : 0.0);
            std::optional<std::size_t> chosen;
            for (std::size_t s = 0; s < places_.size() && !chosen; ++s) {
                const Box box = BoxOf(mark, places_[s], width, twoLines);
                const bool free = std::none_of(taken.begin(), taken.end(), [&](const auto& other) {
                    return other.second != i && box.Covers(other.first);
                });
                if (free && Inside(box)) {
                    chosen = s;
                }
            }
            // What was hit or targeted is always named: inside the view if it can be.
            for (std::size_t s = 0; s < places_.size() && story && !chosen; ++s) {
                if (Inside(BoxOf(mark, places_[s], width, twoLines))) {
                    chosen = s;
                }
            }
            if (story && !chosen) {
                chosen = 0;
            }
            if (chosen) {
                taken.push_back({BoxOf(mark, places_[*chosen], width, twoLines), i});
                sides[i] = chosen;
            }
        }
        return sides;
    }

    Scene& scene_;
    View view_;
    const std::vector<NameOrder>& naming_;
    const std::array<LabelPlace, 4>& places_;
    std::vector<std::size_t> order_; // the named actors, in their turn
};

} // namespace

std::size_t PlaceNames(Scene& scene, View view, const std::vector<NameOrder>& naming) {
    return NamePlacer(scene, view, naming).PlaceAll();
}

double NameWidth(std::size_t columns) {
    return kSceneStyle.characterWidth * static_cast<double>(columns) + 2.0;
}

} // namespace sandbox
