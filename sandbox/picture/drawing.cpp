// Figures read at a moment through a view: the one reading of figures.h's terms on this side; the
// replay page's script reads them the same way.

#include "sandbox/picture/drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "sandbox/picture/label_boxes.h"
#include "sandbox/picture/scene_style.h"

namespace sandbox {

// Reads each figure when it is first asked for at a moment, and the figures it depends on (always
// earlier ones) with it; a label, after every label before it, since whether it shows depends on
// them. What it read holds until the moment changes.
class FigureReader::Reader {
public:
    Reader(const Figures& figures, const ViewBox& box)
        : figures_(figures), all_(figures.Of(box.view)), box_(box), drawn_(all_.size()),
          readAt_(all_.size(), 0) {}

    const std::vector<Figure>& All() const { return all_; }

    const std::optional<DrawItem>& At(std::size_t figure, double time, bool wholeTrails) {
        if (time != time_ || wholeTrails != wholeTrails_ || moment_ == 0) {
            time_ = time;
            wholeTrails_ = wholeTrails;
            ++moment_;
            labels_.Clear();
            placed_ = 0;
        }
        return Drawn(figure);
    }

private:
    const std::optional<DrawItem>& Drawn(std::size_t i) {
        if (readAt_[i] != moment_) {
            if (all_[i].box) {
                while (placed_ < i) {
                    const std::size_t earlier = placed_++;
                    if (all_[earlier].box) {
                        Drawn(earlier);
                    }
                }
                placed_ = std::max(placed_, i + 1);
            }
            drawn_[i] = Item(all_[i]);
            readAt_[i] = moment_;
        }
        return drawn_[i];
    }

    // The step in force at the moment: its choice, or none when the figure is not shown.
    std::optional<const Choice*> Chosen(const Figure& f) const {
        if (f.steps.empty()) {
            return nullptr;
        }
        const Figure::Step* now = nullptr;
        for (const Figure::Step& step : f.steps) {
            if (step.time <= time_) {
                now = &step;
            }
        }
        if (now == nullptr || !now->choice) {
            return std::nullopt;
        }
        return &f.choices[*now->choice];
    }

    // The aim point of a projectile's update under way: the actor it was steered at then, where
    // it stood when the update began, raised to its aim point.
    std::optional<ScenePoint> AimPoint(std::size_t projectile) const {
        const Motion& m = figures_.motions[projectile];
        const std::size_t update = Locate(m, time_).update;
        if (update >= m.targets.size() || m.targets[update] < 0) {
            return std::nullopt;
        }
        const Motion& actor = figures_.motions[static_cast<std::size_t>(m.targets[update])];
        ScenePoint point = Locate(actor, m.times[update]).at;
        point.h += actor.aimLift;
        return point;
    }

    std::optional<DrawItem> Item(const Figure& f) {
        if (time_ < f.from || time_ >= f.until || (f.with && !Drawn(*f.with)) || f.atPointer) {
            return std::nullopt; // (a picture has no pointer)
        }
        const std::optional<const Choice*> chosen = Chosen(f);
        if (!chosen || (f.yields && box_.scale < box_.fitScale * kSceneStyle.zoomedOutBelow)) {
            return std::nullopt;
        }
        const Choice* choice = *chosen;
        const DrawItem* owner = nullptr;
        if (f.at) {
            if (!Drawn(*f.at)) {
                return std::nullopt;
            }
            owner = &*Drawn(*f.at);
        }
        std::optional<ScenePoint> place = f.point;
        if (f.motion) {
            place = Locate(figures_.motions[*f.motion], time_).at;
        } else if (f.aim) {
            place = AimPoint(*f.aim);
            if (!place) {
                return std::nullopt;
            }
        }
        double x = 0.0, y = 0.0;
        if (place) {
            place->h += f.lift;
            x = box_.X(*place);
            y = box_.Y(*place);
        } else if (owner != nullptr) {
            x = owner->x;
            y = owner->y;
        }
        if (f.where != Figure::Where::Anywhere &&
            box_.Inside(x, y) != (f.where == Figure::Where::Inside)) {
            return std::nullopt;
        }
        if (f.inset) {
            x = std::clamp(x, *f.inset, box_.width - *f.inset);
            y = std::clamp(y, *f.inset, box_.height - *f.inset);
        }

        DrawItem item;
        item.shape = f.shape;
        item.key = f.key;
        item.paint = f.paint;
        item.text = choice != nullptr && choice->text ? *choice->text : f.text;
        item.anchor = choice != nullptr && !choice->anchor.empty() ? choice->anchor : f.anchor;
        if (item.anchor.empty() && owner != nullptr) {
            item.anchor = owner->anchor;
        }
        const Length& dx = choice != nullptr && choice->dx ? *choice->dx : f.dx;
        const Length& dy = choice != nullptr && choice->dy ? *choice->dy : f.dy;
        if (f.right && x + f.right->plus > f.right->of * box_.width) {
            item.x = x + f.right->offset;
            item.anchor = f.right->anchor;
        } else {
            item.x = dx.From(x, box_.scale);
        }
        if (f.up && y + f.up->plus < f.up->of * box_.height) {
            item.y = y + f.up->offset;
        } else {
            item.y = dy.From(y, box_.scale);
        }
        if (f.grow && owner != nullptr) {
            item.size = owner->size + (*f.grow)[0];
            item.tall = owner->tall + (*f.grow)[1];
        } else {
            item.size = f.size.From(0.0, box_.scale);
            item.tall = f.tall.From(0.0, box_.scale);
        }
        item.corners = f.corners;
        Points(f, item);
        if (f.box && !Shown(*f.box, choice, item)) {
            return std::nullopt;
        }
        return item;
    }

    // A label shows while it is whole inside the view and covers no label shown before it.
    bool Shown(TextBox text, const Choice* choice, const DrawItem& item) {
        if (choice != nullptr && choice->width) {
            text.width = *choice->width;
        }
        const LabelBox label = LabelBox::At(item.x, item.y, item.anchor, text);
        if (!label.Inside(box_.width, box_.height) || !labels_.Free(label)) {
            return false;
        }
        labels_.Take(label);
        return true;
    }

    void Points(const Figure& f, DrawItem& item) {
        auto add = [&](const ScenePoint& p) {
            item.points.push_back(box_.X(p));
            item.points.push_back(box_.Y(p));
        };
        if (f.trail && wholeTrails_) {
            const Motion& m = figures_.motions[*f.motion];
            const MotionPlace now = Locate(m, time_);
            for (std::size_t k = 0; k <= now.update; ++k) {
                add(m.points[k]);
            }
            add(now.at);
        } else if (f.line) {
            const DrawItem& from = *Drawn(*f.with);
            item.points = {from.x, from.y, item.x, item.y};
        }
        for (const ScenePoint& p : f.points) {
            add(p);
        }
    }

    const Figures& figures_;
    const std::vector<Figure>& all_;
    const ViewBox box_;
    double time_ = 0.0;
    bool wholeTrails_ = true;
    std::size_t moment_ = 0; // counts the moments read; 0: none yet
    std::vector<std::optional<DrawItem>> drawn_;
    std::vector<std::size_t> readAt_; // the moment each of drawn_ was read at
    LabelSpace labels_;               // the labels shown so far at the moment
    std::size_t placed_ = 0;          // the labels before this one are placed at the moment
};

namespace {

Drawing Draw(const Scene& scene, const Figures& figures, double time) {
    Drawing drawing;
    for (const View view : {View::Top, View::Side}) {
        drawing.Of(view) = DrawFigures(figures, time, FittedView(scene, view));
    }
    return drawing;
}

void AddTurns(const Figures& figures, const std::vector<Figure>& all, std::size_t i,
              std::vector<double>& turns) {
    const Figure& f = all[i];
    for (const double edge : {f.from, f.until}) {
        if (std::isfinite(edge)) {
            turns.push_back(edge);
        }
    }
    for (const Figure::Step& step : f.steps) {
        turns.push_back(step.time);
    }
    // An aim point holds through each update of the projectile: it turns where the update does.
    for (const std::optional<std::size_t>& motion : {f.motion, f.aim}) {
        if (motion && figures.motions[*motion].times.size() > 1) {
            const std::vector<double>& times = figures.motions[*motion].times;
            turns.insert(turns.end(), times.begin(), times.end());
        }
    }
    for (const std::optional<std::size_t>& other : {f.with, f.at}) {
        if (other) {
            AddTurns(figures, all, *other, turns);
        }
    }
}

} // namespace

FigureReader::FigureReader(const Figures& figures, const ViewBox& box)
    : reader_(std::make_unique<Reader>(figures, box)), figures_(figures) {}

FigureReader::~FigureReader() = default;

std::size_t FigureReader::Count() const {
    return reader_->All().size();
}

const Figure& FigureReader::Of(std::size_t figure) const {
    return reader_->All()[figure];
}

std::optional<DrawItem> FigureReader::Read(std::size_t figure, double time, bool wholeTrails) {
    return reader_->At(figure, time, wholeTrails);
}

std::vector<double> FigureReader::Turns(std::size_t figure) const {
    const std::vector<Figure>& all = reader_->All();
    std::vector<double> turns;
    AddTurns(figures_, all, figure, turns);
    // A label may show or hide as any label before it does.
    if (all[figure].box) {
        for (std::size_t earlier = 0; earlier < figure; ++earlier) {
            if (all[earlier].box) {
                AddTurns(figures_, all, earlier, turns);
            }
        }
    }
    return turns;
}

std::vector<DrawItem> DrawFigures(const Figures& figures, double time, const ViewBox& box) {
    FigureReader reader(figures, box);
    std::vector<DrawItem> items;
    for (std::size_t i = 0; i < reader.Count(); ++i) {
        if (std::optional<DrawItem> item = reader.Read(i, time)) {
            items.push_back(std::move(*item));
        }
    }
    return items;
}

Drawing DrawMoment(const Scene& scene, double time) {
    return Draw(scene, MomentFigures(scene), time);
}

Drawing DrawStory(const Scene& scene) {
    return Draw(scene, StoryFigures(scene), 0.0);
}

} // namespace sandbox
