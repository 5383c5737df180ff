#include "sandbox/picture/figure_tracks.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sandbox {
namespace {

// Moments closer than this are one, the later: what changes at the earlier shows from the later.
constexpr double kOneMoment = 1e-7;
// How long before a moment the reading is taken as the one that ends there.
constexpr double kJustBefore = 1e-9;
// A stretch this short is not halved again: what changes in it jumps.
constexpr double kShortest = 1e-6;
// Keyframes looked ahead for one straight line: the time to thin a run stays linear in its length.
constexpr std::size_t kLookAhead = 500;

struct Reading {
    DrawItem item;
    std::vector<double> values;
};

bool Near(const std::vector<double>& a, const std::vector<double>& b, double within) {
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (std::abs(a[k] - b[k]) > within) {
            return false;
        }
    }
    return true;
}

class Follower {
public:
    Follower(FigureReader& reader, const Figures& figures, std::size_t figure, double tolerance)
        : reader_(reader), figures_(figures), figure_(figure), tolerance_(tolerance),
          trail_(reader.Of(figure).trail) {}

    std::vector<TrackRun> Follow(double end) {
        if (trail_) {
            // The whole path, once (a trail shows from its launch to the end): what is drawn at
            // any moment is how far along it the end is.
            whole_ = reader_.Read(figure_, end);
            if (!whole_) {
                return {};
            }
            const std::vector<double>& p = whole_->points;
            along_.assign(1, 0.0);
            for (std::size_t k = 2; k + 1 < p.size(); k += 2) {
                along_.push_back(along_.back() + PlaneLength(p[k] - p[k - 2], p[k + 1] - p[k - 1]));
            }
        }
        const std::vector<double> moments = Moments(end);
        for (std::size_t j = 0; j + 1 < moments.size(); ++j) {
            const double a = moments[j], b = moments[j + 1];
            Stretch(a, b, At(a), At(b - kJustBefore));
        }
        for (TrackRun& run : runs_) {
            Thin(run);
            if (trail_) {
                run.look = *whole_;
            }
        }
        return std::move(runs_);
    }

private:
    std::vector<double> Moments(double end) const {
        std::vector<double> all = reader_.Turns(figure_);
        all.push_back(0.0);
        all.push_back(end);
        std::sort(all.begin(), all.end());
        std::vector<double> moments;
        for (const double t : all) {
            if (t < 0.0 || t > end) {
                continue;
            }
            if (!moments.empty() && t - moments.back() < kOneMoment) {
                moments.back() = t;
            } else {
                moments.push_back(t);
            }
        }
        return moments;
    }

    std::optional<Reading> At(double time) {
        std::optional<DrawItem> item = reader_.Read(figure_, time, !trail_);
        if (!item) {
            return std::nullopt;
        }
        Reading reading{std::move(*item), {}};
        const DrawItem& i = reading.item;
        if (trail_) {
            // Along the whole path to the update under way, then on to where the end is now.
            const Motion& motion = figures_.motions[*reader_.Of(figure_).motion];
            const std::size_t update = std::min(Locate(motion, time).update, along_.size() - 1);
            const std::vector<double>& p = whole_->points;
            reading.values = {along_[update] +
                              PlaneLength(i.x - p[2 * update], i.y - p[2 * update + 1])};
        } else if (i.shape == Shape::Path) {
            reading.values = i.points;
        } else {
            reading.values = {i.x, i.y};
        }
        return reading;
    }

    // Drawn alike: everything but the values that move (a trail's path grows).
    bool Alike(const DrawItem& a, const DrawItem& b) const {
        return a.shape == b.shape && a.key == b.key && a.paint == b.paint && a.text == b.text &&
               a.anchor == b.anchor && a.size == b.size && a.tall == b.tall &&
               a.corners == b.corners && (trail_ || a.points.size() == b.points.size());
    }

    // [a, b): drawn as `start` at a and as `end` just before b.
    void Stretch(double a, double b, const std::optional<Reading>& start,
                 const std::optional<Reading>& end) {
        const double middle = a + (b - a) / 2.0;
        const std::optional<Reading> mid = At(middle);
        if (!start && !mid && !end) {
            return;
        }
        if (start && mid && end && Alike(start->item, mid->item) && Alike(mid->item, end->item)) {
            std::vector<double> halfway = start->values;
            for (std::size_t k = 0; k < halfway.size(); ++k) {
                halfway[k] = (start->values[k] + end->values[k]) / 2.0;
            }
            // A bend at most twice the middle's distance from the line: half the tolerance.
            if (Near(mid->values, halfway, tolerance_ / 4.0)) {
                Piece(a, b, *start, *end);
                return;
            }
        }
        if (b - a <= kShortest) {
            if (start) {
                Piece(a, b, *start, *start);
            }
            return;
        }
        Stretch(a, middle, start, At(middle - kJustBefore));
        Stretch(middle, b, mid, end);
    }

    void Piece(double a, double b, const Reading& start, const Reading& end) {
        if (runs_.empty() || runs_.back().until != a || !Alike(runs_.back().look, start.item)) {
            runs_.push_back({start.item, a, b, {{a, start.values}, {b, end.values}}});
            return;
        }
        TrackRun& run = runs_.back();
        // What moves on reads a hair apart just before a moment and at it: not a jump.
        if (!Near(run.keys.back().values, start.values, tolerance_ / 10.0)) {
            run.keys.push_back({a, start.values}); // a jump at a
        }
        run.keys.push_back({b, end.values});
        run.until = b;
    }

    // Each value at a keyframe left out is within the tolerance of the line between those kept.
    bool Straight(const std::vector<TrackKey>& keys, std::size_t from, std::size_t to) const {
        const TrackKey& a = keys[from];
        const TrackKey& b = keys[to];
        for (std::size_t k = from + 1; k <= to; ++k) {
            if (keys[k].time <= keys[k - 1].time) {
                return false; // a jump is kept
            }
        }
        for (std::size_t k = from + 1; k < to; ++k) {
            const double s = (keys[k].time - a.time) / (b.time - a.time);
            for (std::size_t v = 0; v < a.values.size(); ++v) {
                const double line = a.values[v] + (b.values[v] - a.values[v]) * s;
                if (std::abs(keys[k].values[v] - line) > tolerance_) {
                    return false;
                }
            }
        }
        return true;
    }

    void Thin(TrackRun& run) const {
        const std::vector<TrackKey>& keys = run.keys;
        std::vector<TrackKey> kept{keys.front()};
        for (std::size_t i = 0; i + 1 < keys.size();) {
            std::size_t j = i + 1;
            for (std::size_t next = i + 2;
                 next < keys.size() && next <= i + kLookAhead && Straight(keys, i, next); ++next) {
                j = next;
            }
            kept.push_back(keys[j]);
            i = j;
        }
        run.keys = std::move(kept);
    }

    FigureReader& reader_;
    const Figures& figures_;
    const std::size_t figure_;
    const double tolerance_;
    const bool trail_;
    std::optional<DrawItem> whole_; // a trail's whole path
    std::vector<double> along_;     // how far along it each of its points is
    std::vector<TrackRun> runs_;
};

} // namespace

std::vector<TrackRun> FollowFigure(FigureReader& reader, const Figures& figures, std::size_t figure,
                                   double end, double tolerance) {
    return Follower(reader, figures, figure, tolerance).Follow(end);
}

} // namespace sandbox
