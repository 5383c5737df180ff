#pragma once
// Which side of its mark each drawn actor's name goes, in one view, over the whole scenario. A
// name goes right of its mark, else left, above or below it: the first place where it covers no
// other name and no other mark and stays inside the view. Hit and targeted actors are placed first
// and always named; a passed-over actor's name that fits nowhere yields, the nearest to the player
// placed first. As actors walk, the places are worked out again at moments spread over the
// scenario, so that a walker's name moves or yields rather than run over another. Outliers are
// named at the view's edge, not here.

#include <cstddef>
#include <vector>

#include "sandbox/picture/scene.h"

namespace sandbox {

// How a drawn actor's name takes its turn: not at all, or by `order` (below 0 for what was hit or
// targeted, else the distance from the player), ties by the actor's place in the scene.
struct NameOrder {
    bool named = true;
    double order = 0.0;
};

// Fills each actor's labels for `view`; `naming` is by scene actor. Gives how many names found no
// place at the start.
std::size_t PlaceNames(Scene& scene, View view, const std::vector<NameOrder>& naming);

// Roughly how wide a bold 12 px name of this many columns (ColumnsOf) is drawn.
double NameWidth(std::size_t columns);

} // namespace sandbox
