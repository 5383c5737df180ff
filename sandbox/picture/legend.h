#pragma once
// What each mark, line and colour of the pictures means, once for the picture and the page.

#include <string>
#include <vector>

namespace sandbox {

struct LegendEntry {
    std::string symbol; // "player", "actor", "walk", "trail", "aim", "ring", "hit", "miss"
    std::string colour;
    std::string dash; // a line's dash pattern, or empty
    std::string text;
    bool momentOnly = false; // drawn only in a moment: not in the whole story's picture
};

const std::vector<LegendEntry>& Legend();

// The entry's symbol as SVG, centred on the legend's row at (x, y).
std::string LegendSymbol(const LegendEntry& entry, double x, double y);

// The colour of projectile `id` (numbered from 1).
std::string ProjectileColour(int id);

} // namespace sandbox
