#pragma once
// How the picture and the replay page draw a scene: every colour, size, offset and font, in one
// table. The SVG writer draws with it, and the page receives it with its data: the page holds no
// constant of its own. Sizes are pixels on the screen; where a mark stands for a body, its size
// follows the body's at the view's scale but is never smaller than its least size here.

#include <array>
#include <string_view>

namespace sandbox {

// A name beside a mark: where it starts (or is centred, or ends) from the mark's centre, as
// `dx = dxPerRadius * r + dx0` and `dy = dyPerRadius * r + dy0` for a mark of radius r.
struct LabelPlace {
    std::string_view side; // "right", "left", "above", "below"
    double dxPerRadius, dx0;
    double dyPerRadius, dy0;
    std::string_view anchor; // "start", "middle", "end": as SVG's text-anchor
};

struct SceneStyle {
    // Outcomes and the player.
    std::string_view hit = "#d62728";
    std::string_view targeted = "#ff7f0e";
    std::string_view passedOver = "#9e9e9e";
    std::string_view player = "#1a2f5e";
    // Projectiles, by id in turn.
    std::array<std::string_view, 10> palette = {"#1f77b4", "#2ca02c", "#9467bd", "#8c564b",
                                                "#e377c2", "#17becf", "#bcbd22", "#393b79",
                                                "#637939", "#7b4173"};
    std::string_view background = "#fbfbf8";
    std::string_view frame = "#bbbbbb";
    std::string_view gridLine = "#e6e6e6";
    std::string_view gridText = "#888888";
    std::string_view name = "#000000";
    std::string_view note = "#555555";
    std::string_view halo = "#ffffff";
    std::string_view walk = "#777777";
    std::string_view targetRing = "#000000";
    std::string_view hoverRing = "#555555";

    // Fonts: family, then each use.
    std::string_view fontFamily = "DejaVu Sans, Verdana, sans-serif";
    double nameSize = 12.0; // bold
    double noteSize = 10.5;
    double numberSize = 12.0; // bold
    double gridSize = 10.0;
    double tickSize = 9.5;
    double haloWidth = 3.5;

    // Actors: a disc from above, an upright body from the side.
    double markLeastRadius = 5.0;
    double bodyLeastWidth = 6.0;
    double markOpacity = 0.55;
    double markStroke = 1.5;
    double ringGap = 3.0;
    double targetRingWidth = 3.0;
    double hoverRingWidth = 2.0;
    // Names: the first side where a name covers nothing is taken, in this order.
    std::array<LabelPlace, 4> topLabels = {{{"right", 1.0, 4.0, 0.0, -2.0, "start"},
                                            {"left", -1.0, -4.0, 0.0, -2.0, "end"},
                                            {"above", 0.0, 0.0, -1.0, -4.0, "middle"},
                                            {"below", 0.0, 0.0, 1.0, 14.0, "middle"}}};
    std::array<LabelPlace, 4> sideLabels = {{{"right", 1.0, 4.0, 0.0, -4.0, "start"},
                                             {"left", -1.0, -4.0, 0.0, -4.0, "end"},
                                             {"above", 0.0, 0.0, -1.0, -4.0, "middle"},
                                             {"below", 0.0, 0.0, 1.0, 14.0, "middle"}}};
    double noteBelowName = 13.0; // a passed-over actor's verdict, under its name in the top view
    // A name's box as the placement reckons it: a bold 12 px character's width, the text's height
    // above and below the baseline.
    double characterWidth = 7.2;
    double nameAscent = 11.0;
    double nameDescent = 3.0;
    double noteDescent = 16.0;
    double noteWidthFactor = 0.85;

    // The player: a triangle from above, a body from the side.
    std::array<double, 6> playerTriangle = {14.0, 0.0, -8.0, -9.0, -8.0, 9.0};
    double playerHeight = 130.0; // game units
    double playerWidth = 80.0;   // game units
    double playerLabelDx = -4.0;
    double playerLabelDyTop = 24.0;
    double playerLabelDySide = 14.0;

    // Projectiles.
    double trailWidth = 2.2;
    std::array<double, 2> unsteeredDash = {9.0, 5.0};
    double dotRadius = 4.5;
    double crossHalf = 6.0;
    double crossWidth = 2.5;
    double crossUnderWidth = 5.0;
    double missRadius = 5.0;
    double missWidth = 2.0;
    double aimRadius = 3.0;
    std::array<double, 2> aimDash = {2.0, 3.0};
    // A projectile's number: beside its mark, or left of it near the view's right edge.
    double numberDx = 8.0;
    double numberDy = -8.0;
    double numberLeftDx = -8.0; // the text ends there
    double numberRightRoom = 20.0;
    double numberLine = 13.0; // a number that would cover another goes a line down

    // A walk, with the walker's place at every so many whole seconds and where it ends.
    std::string_view walkDash = "6 4";
    std::string_view endDash = "3 3";
    double walkWidth = 1.5;
    double tickRadius = 2.5;
    double tickLabelDx = 5.0;
    double tickLabelDy = -4.0;
    double aimWidth = 1.0;

    // Outliers: a diamond at the view's edge toward the actor, with its name and distance.
    double diamondHalf = 6.0;
    double edgeInset = 6.0;
    double edgeLabelDx = 9.0;
    double edgeLabelDyBelow = 14.0;
    double edgeLabelDyAbove = -6.0;

    // The grid: the smallest of these steps whose lines stand at least so far apart. Its numbers
    // stand below the plot for the forward axis, left of it for the other, each centred on its
    // line.
    double gridSpacing = 90.0;
    double gridNumberBelow = 13.0;
    double gridNumberLeft = 5.0;
    double gridNumberDy = 3.5;
};

inline constexpr SceneStyle kSceneStyle{};

} // namespace sandbox
