#pragma once
// What the picture and the replay page show of a played scenario, decided once for both: which
// actors are drawn and named (a crowd is thinned), the frame that fits the action, the actors
// too far off for it (drawn as markers at its edge, with their distance), and where each name goes
// so that no two names cover each other.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/picture/plot_frame.h"
#include "sandbox/report/report.h"

namespace sandbox {

// The player's body in the pictures.
inline constexpr double kPlayerHeight = 130.0;

// Passed-over actors beyond these counts, the farthest from the player first, are left out: a
// world of a hundred thousand actors would bury the few that matter under names.
inline constexpr std::size_t kMaxPassedOverDrawn = 1000;
inline constexpr std::size_t kMaxPassedOverLabelled = 40;

// Which side of an actor's mark its name goes. The page, zoomed, keeps the side and moves the name
// with the mark's size, so the offsets are worked out by one rule (LabelOffset) in both.
enum class LabelSide { Right, Left, Above, Below };

struct LabelOffset {
    double dx = 0.0; // from the mark's centre (top view) or its body's top (side view) to the
    double dy = 0.0; // start of the text's baseline, or its end when endAnchored
    bool endAnchored = false;
};

// `radius`: the mark's half width in pixels; `width`: the name's.
LabelOffset OffsetOf(LabelSide side, double radius, double width, bool topView);

struct ActorLayout {
    bool drawn = true;
    bool labelled = true;          // named in the top view (and counted so in the title)
    std::optional<LabelSide> top;  // none: not named in the top view
    std::optional<LabelSide> side; // none: not named in the side view
    bool outlier = false;          // outside the fitted frame, marked at its edge
    double distance = 0.0;         // from the player's feet to the actor's
};

struct SceneLayout {
    PlayerAxes axes;
    PlotFrame frame;
    std::vector<ActorLayout> actors; // as Playback::actors, the player first
    std::size_t notDrawn = 0;
    std::size_t notLabelled = 0;
    std::size_t outliers = 0;

    double X(double u) const { return (u - frame.u.low) * frame.scale; }
    double TopY(double v) const { return (frame.v.high - v) * frame.scale; }
    double SideY(double h) const { return (frame.h.high - h) * frame.scale; }
};

// The pixel sizes both outputs are laid out for: a 1280x800 screen holds the page's two views.
PlotLimits SceneLimits();

SceneLayout LayOutScene(const Report& report);

// What the views leave out, in a line under the title; empty when nothing: "99,950 passed-over
// actors not labelled; 99,000 of them not drawn (only the 1,000 nearest the player are)".
std::string LeftOutNote(const SceneLayout& scene);

// Roughly how wide a bold 12 px name is drawn.
double LabelWidth(std::size_t characters);

} // namespace sandbox
