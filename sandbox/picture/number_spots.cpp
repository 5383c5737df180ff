#include "sandbox/picture/number_spots.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

#include "sandbox/picture/label_placement.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

// Ends marked closer than this across and up or down, in pixels, are one spot: their numbers
// would cover each other.
constexpr double kSameSpotAcross = 16.0;
constexpr double kSameSpotUpDown = 13.0;
// A spot's text is moved at most this many lines away to keep clear of another label.
constexpr int kMostLinesAway = 3;
// Ranges are listed up to this many characters; the rest is counted.
constexpr std::size_t kMostRangeCharacters = 28;

std::int64_t Cell(double pixels, double size) {
    return static_cast<std::int64_t>(std::floor(pixels / size));
}

std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint64_t>(y & 0xFFFFFFFF);
}

struct Member {
    double time;
    int id;
};

// Each spot's text as near its spot as is free: above it, to the right or the left, else below
// it, else a line or more farther; free of the player's name, of the spots placed before (those of
// the earliest projectiles first) and of the hit and targeted actors' names while it shows. Where
// nothing is, the nearest place inside the view, or the first; the reading of the figures then
// keeps it from covering what was there first.
void PlaceNumbers(const Scene& scene, View view, std::vector<NumberSpot>& spots,
                  const std::vector<PlacedName>& storyNames) {
    const double width = scene.Width(), height = scene.Height(view);
    const LabelBox player = PlayerLabelBox(scene, view);
    LabelSpace placed, names;
    for (const PlacedName& name : storyNames) {
        names.Take(name.box, name.until);
    }
    for (NumberSpot& spot : spots) {
        const double x = scene.X(spot.at), y = scene.Y(spot.at, view);
        const double shows = spot.texts.empty() ? 0.0 : spot.texts.front().time;
        const TextBox text = NumberTextBox(spot);
        struct Place {
            double dx, dy;
            bool end;
            LabelBox box;
        };
        std::vector<Place> places;
        for (int line = 0; line < kMostLinesAway; ++line) {
            for (const double dy : {kSceneStyle.numberDy - line * kSceneStyle.numberLine,
                                    kSceneStyle.numberBelowDy + line * kSceneStyle.numberLine}) {
                for (const bool end : {false, true}) {
                    const double dx = end ? kSceneStyle.numberLeftDx : kSceneStyle.numberDx;
                    places.push_back(
                        {dx, dy, end, LabelBox::At(x + dx, y + dy, end ? "end" : "start", text)});
                }
            }
        }
        const std::function<bool(const LabelBox&)> tests[] = {
            [&](const LabelBox& box) {
                return placed.Free(box) && !box.Covers(player) && names.Free(box, shows);
            },
            [&](const LabelBox& box) { return placed.Free(box) && !box.Covers(player); },
            [](const LabelBox&) { return true; },
        };
        const Place* chosen = &places.front();
        for (const auto& test : tests) {
            const auto found = std::find_if(places.begin(), places.end(), [&](const Place& p) {
                return p.box.Inside(width, height) && test(p.box);
            });
            if (found != places.end()) {
                chosen = &*found;
                break;
            }
        }
        spot.dx = chosen->dx;
        spot.dy = chosen->dy;
        spot.endAnchored = chosen->end;
        placed.Take(chosen->box);
    }
}

} // namespace

TextBox NumberTextBox(const NumberSpot& spot) {
    TextBox box = TextBoxOf(spot.whole, kSceneStyle.numberSize, true);
    box.width = spot.width;
    return box;
}

LabelBox NumberBox(const Scene& scene, View view, const NumberSpot& spot) {
    return LabelBox::At(scene.X(spot.at) + spot.dx, scene.Y(spot.at, view) + spot.dy,
                        spot.endAnchored ? "end" : "start", NumberTextBox(spot));
}

std::string IdRanges(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    std::string text;
    std::size_t i = 0;
    while (i < ids.size()) {
        std::size_t j = i;
        while (j + 1 < ids.size() && ids[j + 1] == ids[j] + 1) {
            ++j;
        }
        const std::string range =
            std::to_string(ids[i]) + (j > i ? "-" + std::to_string(ids[j]) : std::string());
        if (!text.empty() && text.size() + range.size() > kMostRangeCharacters) {
            return text + ", ... (" + std::to_string(ids.size()) + " in all)";
        }
        text += (text.empty() ? "" : ", ") + range;
        i = j + 1;
    }
    return text;
}

std::vector<NumberSpot> GatherNumbers(const Scene& scene, View view,
                                      const std::vector<PlacedName>& storyNames) {
    std::vector<NumberSpot> spots;
    std::vector<std::vector<Member>> members;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byCell; // spots by their cell
    const std::size_t v = view == View::Top ? 0 : 1;
    for (const SceneProjectile& p : scene.projectiles) {
        const ScenePoint& at = p.endMark[v];
        const double x = scene.X(at), y = scene.Y(at, view);
        // The projectiles still flying at the end join the whole story only.
        const double time =
            p.end == Flight::Flying ? std::numeric_limits<double>::infinity() : p.endTime;
        std::optional<std::size_t> found;
        for (std::int64_t dx = -1; dx <= 1 && !found; ++dx) {
            for (std::int64_t dy = -1; dy <= 1 && !found; ++dy) {
                const auto cell =
                    byCell.find(Key(Cell(x, kSameSpotAcross) + dx, Cell(y, kSameSpotUpDown) + dy));
                if (cell == byCell.end()) {
                    continue;
                }
                for (const std::size_t s : cell->second) {
                    if (std::fabs(scene.X(spots[s].at) - x) < kSameSpotAcross &&
                        std::fabs(scene.Y(spots[s].at, view) - y) < kSameSpotUpDown) {
                        found = s;
                        break;
                    }
                }
            }
        }
        if (!found) {
            found = spots.size();
            NumberSpot spot;
            spot.at = at;
            spot.colour = p.colour;
            spots.push_back(spot);
            members.emplace_back();
            byCell[Key(Cell(x, kSameSpotAcross), Cell(y, kSameSpotUpDown))].push_back(*found);
        }
        members[*found].push_back({time, p.id});
    }

    // Each spot's texts, as its projectiles end there.
    for (std::size_t s = 0; s < spots.size(); ++s) {
        std::vector<Member>& group = members[s];
        std::stable_sort(group.begin(), group.end(),
                         [](const Member& a, const Member& b) { return a.time < b.time; });
        std::vector<int> ended;
        for (std::size_t m = 0; m < group.size(); ++m) {
            ended.push_back(group[m].id);
            const bool lastAtThisTime = m + 1 == group.size() || group[m + 1].time != group[m].time;
            if (lastAtThisTime && std::isfinite(group[m].time)) {
                spots[s].texts.push_back({group[m].time, IdRanges(ended)});
            }
        }
        spots[s].whole = IdRanges(ended);
        spots[s].width = TextBoxOf(spots[s].whole, kSceneStyle.numberSize, true).width;
        for (const NumberSpot::Text& text : spots[s].texts) {
            spots[s].width =
                std::max(spots[s].width, TextBoxOf(text.text, kSceneStyle.numberSize, true).width);
        }
    }

    PlaceNumbers(scene, view, spots, storyNames);
    return spots;
}

} // namespace sandbox
