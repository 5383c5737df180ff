#include "sandbox/picture/number_spots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "sandbox/common/columns.h"
#include "sandbox/picture/label_placement.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {
namespace {

// Ends marked closer than this across and up or down, in pixels, are one spot: their numbers
// would cover each other.
constexpr double kSameSpotAcross = 16.0;
constexpr double kSameSpotUpDown = 13.0;
// A spot's text is moved at most this many lines down to keep clear of another.
constexpr int kMostLinesDown = 4;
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

} // namespace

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

std::vector<NumberSpot> GatherNumbers(const Scene& scene, View view) {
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
    }

    // Beside the spot, or left of it near the view's right edge; a line or two down where another
    // spot's text stands, the spots of the earliest projectiles placed first.
    std::vector<std::pair<double, double>> placed; // text boxes: left, top (right and bottom known)
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> placedByCell;
    const double lineHeight = kSceneStyle.numberLine;
    for (NumberSpot& spot : spots) {
        const double x = scene.X(spot.at), y = scene.Y(spot.at, view);
        const double width = NameWidth(ColumnsOf(spot.whole));
        spot.endAnchored = x + kSceneStyle.numberRightRoom > scene.Width();
        spot.dx = spot.endAnchored ? kSceneStyle.numberLeftDx : kSceneStyle.numberDx;
        const double left = spot.endAnchored ? x + spot.dx - width : x + spot.dx;
        int line = 0;
        for (; line < kMostLinesDown; ++line) {
            const double top =
                y + kSceneStyle.numberDy + line * lineHeight - kSceneStyle.nameAscent;
            bool free = true;
            const std::int64_t row = static_cast<std::int64_t>(std::floor(top / lineHeight));
            for (std::int64_t r = row - 1; r <= row + 1 && free; ++r) {
                const auto cell = placedByCell.find(Key(0, r));
                if (cell == placedByCell.end()) {
                    continue;
                }
                for (const std::size_t k : cell->second) {
                    const auto [otherLeft, otherTop] = placed[k];
                    const double otherRight = otherLeft + NameWidth(ColumnsOf(spots[k].whole));
                    if (left < otherRight && otherLeft < left + width &&
                        std::fabs(otherTop - top) < lineHeight - 1.0e-6) {
                        free = false;
                        break;
                    }
                }
            }
            if (free) {
                break;
            }
        }
        line = line == kMostLinesDown ? 0 : line;
        spot.dy = kSceneStyle.numberDy + line * lineHeight;
        const double top = y + spot.dy - kSceneStyle.nameAscent;
        placedByCell[Key(0, static_cast<std::int64_t>(std::floor(top / lineHeight)))].push_back(
            placed.size());
        placed.push_back({left, top});
    }
    return spots;
}

} // namespace sandbox
