#pragma once
// Where the numbers of projectiles go once they end: gathered by the spot their ends are marked at,
// as "1-3, 5" or "1-2000" beside it, rather than stacked until they leave the picture. A spot's
// text grows as its projectiles end there. The spots' texts keep clear of each other where a line
// or two down allows.

#include <string>
#include <vector>

#include "sandbox/picture/scene.h"

namespace sandbox {

std::vector<NumberSpot> GatherNumbers(const Scene& scene, View view);

// Ids as ranges, "1-3, 5, 7-9", cut short with the count when long: "1-3, 5, 7-9, ... (812 in
// all)".
std::string IdRanges(std::vector<int> ids);

} // namespace sandbox
