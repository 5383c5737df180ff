#pragma once
// How the picture and the replay page draw a scene: every colour, size, offset and font, in one
// table. The SVG writer draws with it, and the page receives the entries marked Page with its
// data, written from the same table: the page holds no constant of its own. Sizes are pixels on
// the screen; where a mark stands for a body, its size follows the body's at the view's scale but
// is never smaller than its least size here.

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

// Who reads an entry: the replay page too (it comes with the page's data), or only the sandbox.
enum class StyleReader { Page, Sandbox };

// The table: ENTRY(type, name, reader, value). The types are SceneStyle's own (below).
// clang-format off
#define VEERBOLT_SCENE_STYLE(ENTRY)                                                                \
    /* Outcomes and the player. */                                                                 \
    ENTRY(Colour, hit, Sandbox, "#d62728")                                                         \
    ENTRY(Colour, targeted, Sandbox, "#ff7f0e")                                                    \
    ENTRY(Colour, passedOver, Sandbox, "#9e9e9e")                                                  \
    ENTRY(Colour, player, Sandbox, "#1a2f5e")                                                      \
    /* Projectiles, by id in turn. */                                                              \
    ENTRY(Palette, palette, Sandbox, {"#1f77b4", "#2ca02c", "#9467bd", "#8c564b", "#e377c2",       \
                                      "#17becf", "#bcbd22", "#393b79", "#637939", "#7b4173"})      \
    ENTRY(Colour, background, Page, "#fbfbf8")                                                     \
    ENTRY(Colour, frame, Page, "#bbbbbb")                                                          \
    ENTRY(Colour, gridLine, Page, "#e6e6e6")                                                       \
    ENTRY(Colour, gridText, Page, "#888888")                                                       \
    ENTRY(Colour, name, Sandbox, "#000000")                                                        \
    ENTRY(Colour, note, Sandbox, "#555555")                                                        \
    ENTRY(Colour, halo, Sandbox, "#ffffff")                                                        \
    ENTRY(Colour, walk, Sandbox, "#777777")                                                        \
    ENTRY(Colour, targetRing, Sandbox, "#000000")                                                  \
    ENTRY(Colour, hoverRing, Sandbox, "#555555")                                                   \
    /* The picture's page around the views: its paper, the description under the title, the */     \
    /* remarks (what is left out, the moment, the axes), the story's lines yet to come and its */  \
    /* second lines, the number on a projectile's badge, the legend's hit and miss. */             \
    ENTRY(Colour, paper, Sandbox, "#ffffff")                                                       \
    ENTRY(Colour, descriptionInk, Sandbox, "#444444")                                              \
    ENTRY(Colour, remarkInk, Sandbox, "#666666")                                                   \
    ENTRY(Colour, comingInk, Sandbox, "#aaaaaa")                                                   \
    ENTRY(Colour, detailInk, Sandbox, "#555555")                                                   \
    ENTRY(Colour, badgeInk, Sandbox, "#ffffff")                                                    \
    ENTRY(Colour, legendInk, Sandbox, "#333333")                                                   \
                                                                                                   \
    /* Fonts: family, then each use. */                                                            \
    ENTRY(Words, fontFamily, Page, "DejaVu Sans, Verdana, sans-serif")                             \
    ENTRY(Number, nameSize, Sandbox, 12.0) /* bold */                                              \
    ENTRY(Number, noteSize, Sandbox, 10.5)                                                         \
    ENTRY(Number, numberSize, Sandbox, 12.0) /* bold */                                            \
    ENTRY(Number, gridSize, Page, 10.0)                                                            \
    ENTRY(Number, tickSize, Sandbox, 9.5)                                                          \
    ENTRY(Number, haloWidth, Sandbox, 3.5)                                                         \
    ENTRY(Number, titleSize, Sandbox, 20.0) /* bold */                                             \
    ENTRY(Number, headingSize, Sandbox, 14.0) /* bold: each view's, the legend's, the story's */   \
    ENTRY(Number, descriptionSize, Sandbox, 13.0)                                                  \
    ENTRY(Number, remarkSize, Sandbox, 12.0)                                                       \
    ENTRY(Number, badgeSize, Sandbox, 11.0) /* bold; the story's count of projectiles too */       \
                                                                                                   \
    /* Actors: a disc from above, an upright body from the side. */                                \
    ENTRY(Number, markLeastRadius, Sandbox, 5.0)                                                   \
    ENTRY(Number, bodyLeastWidth, Sandbox, 6.0)                                                    \
    ENTRY(Number, markOpacity, Sandbox, 0.55)                                                      \
    ENTRY(Number, markStroke, Sandbox, 1.5)                                                        \
    ENTRY(Number, ringGap, Sandbox, 3.0)                                                           \
    ENTRY(Number, targetRingWidth, Sandbox, 3.0)                                                   \
    ENTRY(Number, hoverRingWidth, Sandbox, 2.0)                                                    \
    /* Names: the first side where a name covers nothing is taken, in this order. */               \
    ENTRY(LabelPlaces, topLabels, Sandbox, {{{"right", 1.0, 4.0, 0.0, -2.0, "start"},              \
                                          {"left", -1.0, -4.0, 0.0, -2.0, "end"},                  \
                                          {"above", 0.0, 0.0, -1.0, -4.0, "middle"},               \
                                          {"below", 0.0, 0.0, 1.0, 14.0, "middle"}}})              \
    ENTRY(LabelPlaces, sideLabels, Sandbox, {{{"right", 1.0, 4.0, 0.0, -4.0, "start"},             \
                                           {"left", -1.0, -4.0, 0.0, -4.0, "end"},                 \
                                           {"above", 0.0, 0.0, -1.0, -4.0, "middle"},              \
                                           {"below", 0.0, 0.0, 1.0, 14.0, "middle"}}})             \
    /* A passed-over actor's verdict, under its name in the top view. */                           \
    ENTRY(Number, noteBelowName, Sandbox, 13.0)                                                    \
    /* A passed-over actor's name yields while the view is zoomed out past this much of its */    \
    /* fit. */                                                                                    \
    ENTRY(Number, zoomedOutBelow, Page, 0.999)                                                     \
    /* A label's box (label_boxes.h): the font's ascent and descent in ems (DejaVu Sans's), */     \
    /* and what kerning and rounding may add across. */                                            \
    ENTRY(Number, textAscent, Sandbox, 0.928)                                                      \
    ENTRY(Number, textDescent, Sandbox, 0.236)                                                     \
    ENTRY(Number, textWidthRoom, Sandbox, 1.0)                                                     \
    /* How far a label's box may reach past another's, or past its view, and still count as */    \
    /* apart, or inside. */                                                                        \
    ENTRY(Number, labelSlack, Page, 0.5)                                                           \
                                                                                                   \
    /* The player: a triangle from above, a body from the side. */                                 \
    ENTRY(Corners, playerTriangle, Sandbox, {14.0, 0.0, -8.0, -9.0, -8.0, 9.0})                    \
    ENTRY(Number, playerHeight, Sandbox, 130.0) /* game units */                                   \
    ENTRY(Number, playerWidth, Sandbox, 80.0)   /* game units */                                   \
    /* Its name: below its mark, or above it where below would leave the view (from the side */    \
    /* over its head). */                                                                          \
    ENTRY(Number, playerLabelDx, Sandbox, -4.0)                                                    \
    ENTRY(Number, playerLabelDyTop, Sandbox, 24.0)                                                 \
    ENTRY(Number, playerLabelDySide, Sandbox, 14.0)                                                \
    ENTRY(Number, playerLabelAboveDyTop, Sandbox, -14.0)                                           \
    ENTRY(Number, playerLabelAboveDySide, Sandbox, -6.0)                                           \
                                                                                                   \
    /* Projectiles. */                                                                             \
    ENTRY(Number, trailWidth, Sandbox, 2.2)                                                        \
    ENTRY(Pair, unsteeredDash, Sandbox, {9.0, 5.0})                                                \
    ENTRY(Number, dotRadius, Sandbox, 4.5)                                                         \
    ENTRY(Number, crossHalf, Sandbox, 6.0)                                                         \
    ENTRY(Number, crossWidth, Sandbox, 2.5)                                                        \
    ENTRY(Number, crossUnderWidth, Sandbox, 5.0)                                                   \
    ENTRY(Number, missRadius, Sandbox, 5.0)                                                        \
    ENTRY(Number, missWidth, Sandbox, 2.0)                                                         \
    ENTRY(Number, aimRadius, Sandbox, 3.0)                                                         \
    ENTRY(Pair, aimDash, Sandbox, {2.0, 3.0})                                                      \
    /* A projectile's number: above and right of its mark, or left of it (near the view's */       \
    /* right edge, or where the right covers another label); the numbers of those ended at */      \
    /* one spot also below it, or a line or more farther, where that is free. */                   \
    ENTRY(Number, numberDx, Sandbox, 8.0)                                                          \
    ENTRY(Number, numberDy, Sandbox, -8.0)                                                         \
    ENTRY(Number, numberLeftDx, Sandbox, -8.0) /* the text ends there */                           \
    ENTRY(Number, numberRightRoom, Sandbox, 20.0)                                                  \
    ENTRY(Number, numberBelowDy, Sandbox, 19.0)                                                    \
    ENTRY(Number, numberLine, Sandbox, 14.0)                                                       \
                                                                                                   \
    /* A walk, with the walker's place at every so many whole seconds and where it ends. */        \
    ENTRY(Words, walkDash, Sandbox, "6 4")                                                         \
    ENTRY(Words, endDash, Sandbox, "3 3")                                                          \
    ENTRY(Number, walkWidth, Sandbox, 1.5)                                                         \
    ENTRY(Number, tickRadius, Sandbox, 2.5)                                                        \
    ENTRY(Number, tickLabelDx, Sandbox, 5.0)                                                       \
    ENTRY(Number, tickLabelDy, Sandbox, -4.0)                                                      \
    ENTRY(Number, aimWidth, Sandbox, 1.0)                                                          \
                                                                                                   \
    /* Outliers: a diamond at the view's edge toward the actor, with its name and distance. */     \
    ENTRY(Number, diamondHalf, Sandbox, 6.0)                                                       \
    ENTRY(Number, edgeInset, Sandbox, 6.0)                                                         \
    ENTRY(Number, edgeLabelDx, Sandbox, 9.0)                                                       \
    ENTRY(Number, edgeLabelDyBelow, Sandbox, 14.0)                                                 \
    ENTRY(Number, edgeLabelDyAbove, Sandbox, -6.0)                                                 \
                                                                                                   \
    /* The grid: the smallest of these steps whose lines stand at least so far apart. Its */       \
    /* numbers stand below the plot for the forward axis, left of it for the other, each */        \
    /* centred on its line. */                                                                     \
    ENTRY(Number, gridSpacing, Page, 90.0)                                                         \
    ENTRY(Number, gridWidth, Page, 1.0)                                                            \
    ENTRY(Number, gridNumberBelow, Page, 13.0)                                                     \
    ENTRY(Number, gridNumberLeft, Page, 5.0)                                                       \
    ENTRY(Number, gridNumberDy, Page, 3.5)                                                         \
                                                                                                   \
    /* The replay page: room around each view's plot for the grid's numbers; the views as wide */  \
    /* as the window leaves beside the page's column, within bounds; how far the wheel zooms, */   \
    /* and how near an actor's mark the pointer picks it. */                                       \
    ENTRY(Number, viewMarginLeft, Page, 48.0)                                                      \
    ENTRY(Number, viewMarginRight, Page, 8.0)                                                      \
    ENTRY(Number, viewMarginTop, Page, 6.0)                                                        \
    ENTRY(Number, viewMarginBottom, Page, 18.0)                                                    \
    ENTRY(Number, pageColumnWidth, Page, 300.0)                                                    \
    ENTRY(Number, pageLeastWidth, Page, 420.0)                                                     \
    ENTRY(Number, pageMostWidth, Page, 1000.0)                                                     \
    ENTRY(Number, wheelZoom, Page, 0.0015) /* per unit of the wheel, exponentially */              \
    ENTRY(Number, zoomLeast, Page, 0.05)   /* of the fit */                                        \
    ENTRY(Number, zoomMost, Page, 200.0)                                                           \
    ENTRY(Number, pointerReach, Page, 4.0)
// clang-format on

struct SceneStyle {
    using Colour = std::string_view;
    using Words = std::string_view;
    using Number = double;
    using Pair = std::array<double, 2>;
    using Corners = std::array<double, 6>; // x0, y0, x1, y1, x2, y2 from the mark's place
    using Palette = std::array<std::string_view, 10>;
    using LabelPlaces = std::array<LabelPlace, 4>;

#define VEERBOLT_STYLE_MEMBER(type, name, reader, ...) type name = __VA_ARGS__;
    VEERBOLT_SCENE_STYLE(VEERBOLT_STYLE_MEMBER)
#undef VEERBOLT_STYLE_MEMBER
};

inline constexpr SceneStyle kSceneStyle{};

} // namespace sandbox
