/*
 * Implements the grid: a placed body is listed in every cell its square footprint (base ± radius)
 * covers, or in wide_ when that is more than 16 cells, and placements_ remembers which, so a move
 * can take it out of exactly those lists. Place keeps cells_, wide_, placed_ and placements_ in
 * agreement, and ForEachNear marks bodies in visited_ with query_ so that a body listed in several
 * cells is reported once per query.
 */
#include "sim/body_index.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// A cell's side in game units: a few bodies wide, a few segments of a fast arrow long.
constexpr double kCellSize = 512.0;
// A body that reaches into more cells than this is tested by every segment instead.
constexpr std::size_t kMostCellsPerBody = 16;

// Floor division by the cell size: 0 to 511.9 is cell 0, -0.5 is cell -1, 1024 is cell 2; clamping
// to ±2^30 keeps the cast to 32 bits in range.
std::int32_t CellOf(double coordinate) {
    // Far coordinates and NaN land in the outermost cells: the index only narrows the search.
    constexpr double kOutermost = 1 << 30;
    const double cell = std::floor(coordinate / kCellSize);
    return static_cast<std::int32_t>(std::isnan(cell) ? 0.0
                                                      : std::clamp(cell, -kOutermost, kOutermost));
}

// Removes the first match by moving the last entry into its place, so list order is not kept.
void EraseOne(std::vector<std::uint32_t>& list, std::uint32_t actor) {
    const auto found = std::find(list.begin(), list.end(), actor);
    if (found != list.end()) {
        *found = list.back();
        list.pop_back();
    }
}

} // namespace

// Both ends count: x0..x1 = 0..1 and y0..y1 = 0..2 make 2 × 3 = 6 cells.
std::size_t BodyIndex::CellRange::Count() const {
    return (static_cast<std::size_t>(x1 - x0) + 1) * (static_cast<std::size_t>(y1 - y0) + 1);
}

BodyIndex::CellRange BodyIndex::CellsOf(double xLow, double yLow, double xHigh, double yHigh) {
    return {CellOf(xLow), CellOf(yLow), CellOf(xHigh), CellOf(yHigh)};
}

// x fills the high 32 bits and y's bit pattern the low ones, so (-1, 1) and (1, -1) get different
// keys.
std::uint64_t BodyIndex::Key(std::int32_t x, std::int32_t y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
           static_cast<std::uint32_t>(y);
}

void BodyIndex::Clear() {
    cells_.clear();
    wide_.clear();
    placed_.clear();
    placements_.clear();
    visited_.clear();
    query_ = 0;
}

void BodyIndex::Place(std::size_t actor, Vec3 base, float radius) {
    if (actor >= placements_.size()) {
        // New actors' marks start at 0, a value no running query has, since query_ is raised
        // before each use.
        placements_.resize(actor + 1);
        visited_.resize(actor + 1, 0u);
    }
    // A non-finite radius counts as zero and a negative one by its size, so -30 covers what 30
    // does.
    const double r = std::isfinite(radius) ? std::fabs(radius) : 0.0;
    Placement next;
    next.placed = true;
    next.cells = CellsOf(base.x - r, base.y - r, base.x + r, base.y + r);
    next.wide = next.cells.Count() > kMostCellsPerBody;
    Placement& current = placements_[actor];
    // Nothing changes when the body stays wide or keeps the same cells: radius 20 moving from x =
    // 100 to x = 300 still covers only cell 0 and returns here.
    if (current.placed && current.wide == next.wide && (next.wide || current.cells == next.cells)) {
        return;
    }
    if (current.placed) {
        Remove(actor, current);
    } else {
        // An actor joins placed_ only on its first placement.
        placed_.push_back(static_cast<std::uint32_t>(actor));
    }
    Insert(actor, next);
    current = next;
}

void BodyIndex::Insert(std::size_t actor, const Placement& placement) {
    const auto id = static_cast<std::uint32_t>(actor);
    if (placement.wide) {
        wide_.push_back(id);
        return;
    }
    const CellRange& r = placement.cells;
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t y = r.y0; y <= r.y1; ++y) {
            cells_[Key(x, y)].push_back(id);
        }
    }
}

void BodyIndex::Remove(std::size_t actor, const Placement& placement) {
    const auto id = static_cast<std::uint32_t>(actor);
    if (placement.wide) {
        EraseOne(wide_, id);
        return;
    }
    const CellRange& r = placement.cells;
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t y = r.y0; y <= r.y1; ++y) {
            const auto cell = cells_.find(Key(x, y));
            if (cell != cells_.end()) {
                EraseOne(cell->second, id);
                if (cell->second.empty()) {
                    cells_.erase(cell);
                }
            }
        }
    }
}

// True only the first time this query reaches the actor; later cells listing it again are skipped.
bool BodyIndex::FirstVisit(std::size_t actor) {
    if (visited_[actor] == query_) {
        return false;
    }
    visited_[actor] = query_;
    return true;
}

} // namespace sim
