#pragma once
// Where the labels of a view go, over the whole scenario: the player's name, below its mark or,
// where that would leave the view, above it; and which side of its mark each drawn actor's name
// goes. A name goes right of its mark, else left, above or below it: the first place where it
// covers no other label and no other mark and stays inside the view. Hit and targeted actors are
// placed first and always named (over a mark, or failing that anywhere inside, where nothing else
// is free); a passed-over actor's name that fits nowhere yields, the nearest to the player placed
// first, and keeps clear of the projectiles' numbers too (number_spots.h), which are placed between
// the two. As actors walk, the places are worked out again at moments spread over the scenario,
// so that a walker's name moves or yields rather than run over another. Outliers are named at the
// view's edge, not here. Whatever a moment between those holds, the reading of the figures keeps
// labels apart (label_boxes.h).

#include <cstddef>
#include <vector>

#include "sandbox/picture/figures.h"
#include "sandbox/picture/label_boxes.h"
#include "sandbox/picture/scene.h"

namespace sandbox {

// How a drawn actor's name takes its turn: not at all, or by `order` (below 0 for what was hit or
// targeted, else the distance from the player), ties by the actor's place in the scene.
struct NameOrder {
    bool named = true;
    double order = 0.0;
};

// The named actors in the order their names take their turn.
std::vector<std::size_t> NamesInTurn(const std::vector<NameOrder>& naming);

// Where the player's name stands from the player's place, at `place` (0 below, 1 above).
struct LabelOffset {
    Length dx, dy;
};
LabelOffset PlayerLabelOffset(View view, std::size_t place);
// The first of the two that keeps the name inside the view.
std::size_t PlacePlayerLabel(const Scene& scene, View view);
// The box of the player's name, where the scene placed it.
LabelBox PlayerLabelBox(const Scene& scene, View view);

// A name's box as it was placed at a moment, and the moment the next placement takes over (past
// the end: infinity).
struct PlacedName {
    double until;
    LabelBox box;
};

// Fills each actor's labels for `view`; `naming` is by scene actor. Passed-over actors' names
// keep clear of the `reserved` boxes too. Gives how many names found no place at the start, and,
// if asked for, the boxes of the hit and targeted actors' names at each moment placed.
std::size_t PlaceNames(Scene& scene, View view, const std::vector<NameOrder>& naming,
                       const std::vector<LabelBox>& reserved,
                       std::vector<PlacedName>* storyNames = nullptr);

} // namespace sandbox
