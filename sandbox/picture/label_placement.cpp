/*
 * Places the player's name and each named actor's name for a view. NamePlacer collects, once, the
 * named non-outlier actors in turn, the reserved boxes and each actor's text box. PlaceAll then
 * runs PlaceAt at evenly spaced moments. PlaceAt starts a fresh LabelSpace holding the player's
 * label and tries each actor's four places in order against the view bounds, earlier names, other
 * marks and the reservations. PlaceAt reads the player's label from scene.playerLabel, so that
 * label must be chosen before names are placed.
 */
#include "sandbox/picture/label_placement.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

const SceneStyle& kStyle = kSceneStyle;

// Names are placed again this often while actors walk, and at most so many times.
constexpr double kPlacedEvery = 0.1;
constexpr std::size_t kMostPlacements = 400;

// The player's mark, from above a triangle, from the side a body.
LabelBox PlayerMarkBox(const Scene& scene, View view, double x, double y) {
    // From above, the box is the bounding box of the triangle's three x, y vertex pairs around the
    // player. From the side, it is a body at least bodyLeastWidth wide, standing on y and scaled
    // in height.
    if (view == View::Top) {
        const auto& c = kStyle.playerTriangle;
        return {x + std::min({c[0], c[2], c[4]}), y + std::min({c[1], c[3], c[5]}),
                x + std::max({c[0], c[2], c[4]}), y + std::max({c[1], c[3], c[5]})};
    }
    const double half =
        std::max(kStyle.playerWidth * scene.frame.scale, kStyle.bodyLeastWidth) / 2.0;
    return {x - half, y - kStyle.playerHeight * scene.frame.scale, x + half, y};
}

struct PlayerPlace {
    double x, y;
};
PlayerPlace PlayerAt(const Scene& scene, View view) {
    // The player stands at u = v = 0, at the axes' origin height.
    const ScenePoint p{0.0, 0.0, scene.axes.origin.z};
    return {scene.X(p), scene.Y(p, view)};
}

LabelBox PlayerLabelBoxAt(const Scene& scene, View view, std::size_t place) {
    const PlayerPlace p = PlayerAt(scene, view);
    const LabelOffset offset = PlayerLabelOffset(view, place);
    // The offsets follow the frame's scale through Length::From, and the text is "player", bold,
    // at the name size, anchored at start.
    return LabelBox::At(offset.dx.From(p.x, scene.frame.scale),
                        offset.dy.From(p.y, scene.frame.scale), "start",
                        TextBoxOf("player", kStyle.nameSize, true));
}

class NamePlacer {
public:
    NamePlacer(Scene& scene, View view, const std::vector<NameOrder>& naming,
               const std::vector<LabelBox>& reserved)
        : scene_(scene), view_(view), naming_(naming),
          places_(view == View::Top ? kStyle.topLabels : kStyle.sideLabels) {
        // Unnamed and outlier actors never enter order_, but texts_ is filled for every actor so
        // it can be indexed by scene actor.
        for (const std::size_t i : NamesInTurn(naming)) {
            if (!scene.actors[i].outlier) {
                order_.push_back(i);
            }
        }
        for (const LabelBox& box : reserved) {
            reserved_.Take(box);
        }
        for (std::size_t i = 0; i < scene.actors.size(); ++i) {
            const SceneActor& a = scene.actors[i];
            TextBox name = TextBoxOf(a.name, kStyle.nameSize, true);
            if (view == View::Top && !a.note.empty()) {
                // The verdict under the name: one box for both lines.
                const TextBox note = TextBoxOf(a.note, kStyle.noteSize, false);
                name.width = std::max(name.width, note.width);
                name.below = kStyle.noteBelowName + note.below;
            }
            texts_.push_back(name);
        }
    }

    std::size_t PlaceAll(std::vector<PlacedName>* storyNames) {
        for (SceneActor& actor : scene_.actors) {
            (view_ == View::Top ? actor.topLabel : actor.sideLabel).clear();
        }
        const bool walking = std::any_of(scene_.actors.begin(), scene_.actors.end(),
                                         [](const SceneActor& a) { return a.Walks(); });
        // With no walker, a single moment at time 0 is enough. Otherwise there is one placement
        // per kPlacedEvery, clamped to 1..400. For example, duration 2.35 gives ceil(23.5) = 24,
        // so k runs from 0 to 24: 25 moments at 2.35·k/24.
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
            const std::size_t placedBefore = storyNames != nullptr ? storyNames->size() : 0;
            const std::vector<std::optional<std::size_t>> sides = PlaceAt(time, storyNames);
            if (storyNames != nullptr) {
                // A story name placed at moment k holds until moment k+1. The last moment's names,
                // and those of a scene with no walker, hold forever.
                const double until = k == placements
                                         ? LabelSpace::kAlways
                                         : scene_.duration * static_cast<double>(k + 1) /
                                               static_cast<double>(placements);
                for (std::size_t n = placedBefore; n < storyNames->size(); ++n) {
                    (*storyNames)[n].until = until;
                }
            }
            for (const std::size_t i : order_) {
                std::vector<LabelFrom>& labels =
                    view_ == View::Top ? scene_.actors[i].topLabel : scene_.actors[i].sideLabel;
                // An entry is added only when the side changes, so sides 0, 0, 2, 2 at four
                // moments store two entries.
                if (labels.empty() || labels.back().side != sides[i]) {
                    labels.push_back({time, sides[i]});
                }
                // Only names left without a side at the first moment are counted.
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
        // A tiny actor still gets a mark of at least markLeastRadius for names to avoid.
        const double r = std::max(a.radius * scene_.frame.scale, kStyle.markLeastRadius);
        if (view_ == View::Top) {
            return {scene_.X(p), scene_.Y(p, View::Top), r};
        }
        // From the side, the mark sits at the body's top, a.height above the actor's place.
        return {scene_.X(p), scene_.Y({p.u, p.v, p.h + a.height}, View::Side), r};
    }

    LabelBox BoxOf(const Mark& mark, const LabelPlace& place, const TextBox& text) const {
        // Each place offsets the label by a multiple of the mark's radius plus fixed pixels.
        return LabelBox::At(mark.x + place.dxPerRadius * mark.r + place.dx0,
                            mark.y + place.dyPerRadius * mark.r + place.dy0, place.anchor, text);
    }

    // Gives, by scene actor, the chosen place's index or none. Actors outside order_ stay none.
    std::vector<std::optional<std::size_t>> PlaceAt(double time,
                                                    std::vector<PlacedName>* storyNames) const {
        // Each mark with the actor it belongs to: an actor's own mark does not count against its
        // name. The player's belongs to no actor.
        constexpr std::size_t kPlayer = static_cast<std::size_t>(-1);
        std::vector<std::pair<LabelBox, std::size_t>> marks;
        for (std::size_t i = 0; i < scene_.actors.size(); ++i) {
            if (!scene_.actors[i].outlier) {
                const Mark m = MarkOf(i, time);
                // A mark's box is the square around its disc of radius r.
                marks.push_back({{m.x - m.r, m.y - m.r, m.x + m.r, m.y + m.r}, i});
            }
        }
        const PlayerPlace player = PlayerAt(scene_, view_);
        marks.push_back({PlayerMarkBox(scene_, view_, player.x, player.y), kPlayer});
        LabelSpace labels;
        // Every actor name must keep clear of the player's name, taken first here.
        labels.Take(PlayerLabelBox(scene_, view_));

        const double width = scene_.Width(), height = scene_.Height(view_);
        std::vector<std::optional<std::size_t>> sides(scene_.actors.size());
        for (const std::size_t i : order_) {
            const Mark mark = MarkOf(i, time);
            // A negative order marks a hit or targeted actor. NamesInTurn puts these first, so
            // they are placed before passed-over names.
            const bool story = naming_[i].order < 0.0;
            auto clearOfMarks = [&](const LabelBox& box) {
                return std::none_of(marks.begin(), marks.end(), [&](const auto& other) {
                    return other.second != i && box.Covers(other.first);
                });
            };
            // The first side that passes the test, if any.
            auto first = [&](auto&& passes) -> std::optional<std::size_t> {
                for (std::size_t s = 0; s < places_.size(); ++s) {
                    const LabelBox box = BoxOf(mark, places_[s], texts_[i]);
                    if (box.Inside(width, height) && passes(box)) {
                        return s;
                    }
                }
                return std::nullopt;
            };
            // The first try needs a box free of earlier labels and other marks, and, for
            // passed-over names only, free of the reserved boxes.
            std::optional<std::size_t> chosen = first([&](const LabelBox& box) {
                return labels.Free(box) && clearOfMarks(box) && (story || reserved_.Free(box));
            });
            // What was hit or targeted is always named: over a mark, or anywhere inside.
            if (story && !chosen) {
                // Story fallbacks, each looser than the last: first free of labels only, then any
                // place inside the view.
                chosen = first([&](const LabelBox& box) { return labels.Free(box); });
            }
            if (story && !chosen) {
                chosen = first([](const LabelBox&) { return true; });
            }
            if (story && !chosen) {
                // When no place lies inside the view, place 0 is used anyway, so a story actor's
                // side is never none.
                chosen = 0;
            }
            // A passed-over actor with no place yields: its side stays none and it takes no room.
            if (chosen) {
                const LabelBox box = BoxOf(mark, places_[*chosen], texts_[i]);
                // The taken box is what later names in turn must avoid.
                labels.Take(box);
                sides[i] = chosen;
                if (story && storyNames != nullptr) {
                    storyNames->push_back({time, box});
                }
            }
        }
        return sides;
    }

    Scene& scene_;
    View view_;
    const std::vector<NameOrder>& naming_;
    const std::array<LabelPlace, 4>& places_;
    std::vector<std::size_t> order_; // the named actors, in their turn
    std::vector<TextBox> texts_;     // by scene actor: its name's box, with its verdict's
    LabelSpace reserved_;
};

} // namespace

std::vector<std::size_t> NamesInTurn(const std::vector<NameOrder>& naming) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < naming.size(); ++i) {
        if (naming[i].named) {
            order.push_back(i);
        }
    }
    // The stable sort keeps ties in scene order, and negative orders come first.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return naming[a].order < naming[b].order;
    });
    return order;
}

LabelOffset PlayerLabelOffset(View view, std::size_t place) {
    const Length dx = Length::Pixels(kStyle.playerLabelDx);
    if (view == View::Top) {
        return {dx, Length::Pixels(place == 0 ? kStyle.playerLabelDyTop
                                              : kStyle.playerLabelAboveDyTop)};
    }
    // Above: over the body's head, however tall the scale draws it.
    return {dx, place == 0 ? Length::Pixels(kStyle.playerLabelDySide)
                           : Length{-1.0, kStyle.playerHeight, 0.0, kStyle.playerLabelAboveDySide}};
}

std::size_t PlacePlayerLabel(const Scene& scene, View view) {
    // Chooses below unless that box leaves the view, then above, which is not checked.
    return PlayerLabelBoxAt(scene, view, 0).Inside(scene.Width(), scene.Height(view)) ? 0 : 1;
}

LabelBox PlayerLabelBox(const Scene& scene, View view) {
    // Reads the place chosen earlier: index 0 for the top view, 1 for the side view.
    return PlayerLabelBoxAt(scene, view, scene.playerLabel[view == View::Top ? 0 : 1]);
}

std::size_t PlaceNames(Scene& scene, View view, const std::vector<NameOrder>& naming,
                       const std::vector<LabelBox>& reserved, std::vector<PlacedName>* storyNames) {
    // The placer holds references to scene and naming, and lives only for this call.
    return NamePlacer(scene, view, naming, reserved).PlaceAll(storyNames);
}

} // namespace sandbox
