#pragma once
// Where the actors' bodies stand, so that a projectile's segment (the straight line it moves along
// in one update) is tested against the bodies near it and not against every body of the world: a
// grid of square cells over the ground, each listing the bodies whose footprint reaches into it. A
// body wider than a few cells, and a segment longer than many, fall back to being tested always and
// to testing every body: both are rare, and neither changes which body is hit, only how many are
// looked at.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "sim/game.h"

namespace sim {

class BodyIndex {
public:
    void Clear();
    // Puts the body of actor `actor` (its index in the world) at `base`, or moves it there.
    void Place(std::size_t actor, Vec3 base, float radius);
    // Calls `each(actor)` once for every body whose footprint may meet the segment's, in no set
    // order.
    template <class Fn>
    void ForEachNear(Vec3 from, Vec3 to, Fn&& each);

private:
    struct CellRange {
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const CellRange&) const = default;
        std::size_t Count() const;
    };
    struct Placement {
        bool placed = false;
        bool wide = false;
        CellRange cells;
    };

    static CellRange CellsOf(double xLow, double yLow, double xHigh, double yHigh);
    static std::uint64_t Key(std::int32_t x, std::int32_t y);
    void Insert(std::size_t actor, const Placement& placement);
    void Remove(std::size_t actor, const Placement& placement);
    bool FirstVisit(std::size_t actor);

    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> wide_;    // bodies tested by every segment
    std::vector<std::uint32_t> placed_;  // every body, for a segment that crosses too many cells
    std::vector<Placement> placements_;  // by actor
    std::vector<std::uint32_t> visited_; // by actor: the query that last visited it
    std::uint32_t query_ = 0;
};

template <class Fn>
void BodyIndex::ForEachNear(Vec3 from, Vec3 to, Fn&& each) {
    if (++query_ == 0) { // after four billion queries: forget every old mark
        std::fill(visited_.begin(), visited_.end(), 0u);
        query_ = 1;
    }
    const CellRange range = CellsOf(std::min(from.x, to.x), std::min(from.y, to.y),
                                    std::max(from.x, to.x), std::max(from.y, to.y));
    constexpr std::size_t kMostCellsPerSegment = 1024;
    if (range.Count() > kMostCellsPerSegment) {
        for (const std::uint32_t actor : placed_) {
            each(static_cast<std::size_t>(actor));
        }
        return;
    }
    for (const std::uint32_t actor : wide_) {
        each(static_cast<std::size_t>(actor));
    }
    for (std::int32_t x = range.x0;; ++x) {
        for (std::int32_t y = range.y0;; ++y) {
            if (const auto cell = cells_.find(Key(x, y)); cell != cells_.end()) {
                for (const std::uint32_t actor : cell->second) {
                    if (FirstVisit(actor)) {
                        each(static_cast<std::size_t>(actor));
                    }
                }
            }
            if (y == range.y1) {
                break;
            }
        }
        if (x == range.x1) {
            break;
        }
    }
}

} // namespace sim
