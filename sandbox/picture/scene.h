#pragma once
// What the picture and the replay page show of a played scenario, decided once for both: the
// frame, which actors are drawn and named (a crowd is thinned), their colours and the order they
// are drawn in, the actors too far off for the frame, which side of its mark each name goes as
// the actors walk, each projectile's flight and its number, and the notes on what is left out.
// Places are in the player's axes (scene units: u ahead, v to the left, h up); a view turns them
// into pixels with its scale. Each view's figures (figures.h) are made from it; the SVG writer and
// the replay page only read them, and neither decides anything of its own.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/picture/plot_frame.h"
#include "sandbox/report/report.h"

namespace sandbox {

// Passed-over actors beyond these counts, the farthest from the player first, are left out: a
// world of a hundred thousand actors would bury the few that matter under names.
inline constexpr std::size_t kMaxPassedOverDrawn = 1000;
inline constexpr std::size_t kMaxPassedOverLabelled = 40;

enum class View { Top, Side };

// A point of the scene: u ahead of the player, v to the player's left, h up.
struct ScenePoint {
    double u = 0.0, v = 0.0, h = 0.0;
};

// Which side of its mark a name goes from a moment on; none: the name yields there.
struct LabelFrom {
    double time = 0.0;
    std::optional<std::size_t> side; // index in the view's kSceneStyle labels
};

struct SceneActor {
    std::size_t actor = 0; // index in the playback's actors
    std::string name;
    std::string note; // a passed-over actor's verdict, shown under its name
    ActorOutcome outcome = ActorOutcome::PassedOver;
    std::string colour;
    double radius = 0.0, height = 0.0, aimHeight = 0.0; // scene units
    ScenePoint start, end;                              // it walks in a straight line
    bool outlier = false; // too far off for the frame: marked at a view's edge when outside it
    std::string distance; // from the player, as the edge marker says it: "52,000 away"
    std::vector<LabelFrom> topLabel, sideLabel; // sorted by time, the first at 0
    std::vector<std::size_t> hits;              // index in Scene::projectiles of each hit on it

    ScenePoint At(double time, double duration) const;
    bool Walks() const { return start.u != end.u || start.v != end.v || start.h != end.h; }
    const std::vector<LabelFrom>& Labels(View view) const {
        return view == View::Top ? topLabel : sideLabel;
    }
};

struct SceneProjectile {
    int id = 0;
    std::string colour;
    bool steered = false; // the plug-in steered it at least once
    double launchTime = 0.0;
    ScenePoint launch;
    std::vector<double> times;      // when each update ended: its point holds from then on
    std::vector<ScenePoint> points; // after each update
    std::vector<int> targets;       // per update: index in Scene::actors steered at, or -1
    Flight end = Flight::Flying;
    double endTime = 0.0;
    // Where its end is marked in each view: a hit where it hit; a miss where it was last seen,
    // or where it leaves the fitted view for good.
    std::array<ScenePoint, 2> endMark;
    std::optional<std::size_t> hitActor; // index in Scene::actors, if drawn
    ScenePoint hitActorAt;               // where that actor stood at the hit
};

// Where the numbers of projectiles that ended at one spot go: gathered, as "1-2000", beside the
// spot, with the text growing as each of them ends there.
struct NumberSpot {
    ScenePoint at;   // the first one's end
    double dx = 0.0; // from the spot to where the text starts (or ends), in pixels
    double dy = 0.0;
    bool endAnchored = false;
    double width = 0.0; // its widest text's, in pixels
    std::string colour; // the first one's
    struct Text {
        double time; // from when it reads so
        std::string text;
    };
    std::vector<Text> texts; // as each one ends there; the projectiles flying at the end last
    std::string whole;       // every one of them: what the whole story shows
};

struct Scene {
    std::string title;
    std::vector<std::string> description; // wrapped
    std::string leftOut;                  // what the views leave out, or empty
    double duration = 0.0;
    double step = 0.0;
    PlayerAxes axes;
    PlotFrame frame;
    double gridStep = 0.0;
    double gridNumberWidth = 0.0; // the widest number the grid writes left of either view, pixels
    std::vector<SceneActor>
        actors; // those drawn, in the order drawn: passed over, then targeted, hit
    // The named actors (by index in actors) in the order their names take their turn: the hit
    // and targeted first, then the crowd, the nearest to the player first.
    std::vector<std::size_t> nameOrder;
    // Where the player's name goes in each view, top and side (label_placement.h).
    std::array<std::size_t, 2> playerLabel{};
    std::vector<SceneProjectile> projectiles;
    std::vector<NumberSpot> topNumbers, sideNumbers;
    struct Target {
        double time;
        int actor; // index in actors, or -1
    };
    std::vector<Target> targets; // the current target from each shot or cast on
    struct HomingSwitch {
        double time;
        bool off; // homing is off from then on
    };
    std::vector<HomingSwitch> homingSwitches; // as the game's notifications recorded them

    const std::vector<NumberSpot>& Numbers(View view) const {
        return view == View::Top ? topNumbers : sideNumbers;
    }
    // Pixels of a point in a view at the fitted scale, from the view's top-left corner.
    double X(const ScenePoint& p) const { return (p.u - frame.u.low) * frame.scale; }
    double Y(const ScenePoint& p, View view) const {
        return view == View::Top ? (frame.v.high - p.v) * frame.scale
                                 : (frame.h.high - p.h) * frame.scale;
    }
    double Width() const { return frame.plotWidth; }
    double Height(View view) const {
        return view == View::Top ? frame.TopHeight() : frame.SideHeight();
    }
};

Scene BuildScene(const Report& report);

} // namespace sandbox
