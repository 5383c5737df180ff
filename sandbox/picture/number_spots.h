#pragma once
// Where the numbers of projectiles go once they end: gathered by the spot their ends are marked at,
// as "1-3, 5" or "1-2000" beside it, rather than stacked until they leave the picture. A spot's
// text grows as its projectiles end there. Each is a label (label_boxes.h): it stays inside the
// view and keeps clear of the player's name, of the other spots' texts and of the names of hit
// and targeted actors (`storyNames`, as label_placement.h placed them) where a place beside the
// spot, below it or a line or more away allows.

#include <string>
#include <vector>

#include "sandbox/picture/label_boxes.h"
#include "sandbox/picture/label_placement.h"
#include "sandbox/picture/scene.h"

namespace sandbox {

std::vector<NumberSpot> GatherNumbers(const Scene& scene, View view,
                                      const std::vector<PlacedName>& storyNames);

// How large the spot's texts are drawn: as wide as the widest of them.
TextBox NumberTextBox(const NumberSpot& spot);
// Where the spot's texts stand, as it was placed.
LabelBox NumberBox(const Scene& scene, View view, const NumberSpot& spot);

// Ids as ranges, "1-3, 5, 7-9", cut short with the count when long: "1-3, 5, 7-9, ... (812 in
// all)".
std::string IdRanges(std::vector<int> ids);

} // namespace sandbox
