/*
 * Defines the legend shared by the picture and the replay page, and the colour cycle of
 * projectiles. Legend builds a fixed list of entries from the scene style: each entry has a symbol
 * kind, a colour, an optional dash pattern, a caption and a moment-only flag. LegendSymbol draws
 * one entry's symbol as SVG at a given row position.
 */
#include "sandbox/picture/legend.h"

#include "sandbox/common/text.h"
#include "sandbox/picture/figures.h"
#include "sandbox/picture/scene_style.h"
#include "sandbox/picture/svg_builder.h"

namespace sandbox {

const std::vector<LegendEntry>& Legend() {
    const SceneStyle& s = kSceneStyle;
    // Every trail in the legend takes palette[0], the same colour ProjectileColour gives
    // projectile 1.
    const std::string trail(s.palette[0]);
    const std::string unsteered = DashPattern(s.unsteeredDash);
    // The list is built on the first call only, and later calls return the same list, so the
    // locals above matter only once. The aim and ring entries are the moment-only ones.
    static const std::vector<LegendEntry> entries = {
        {"player", std::string(s.player), "", "the player, looking right"},
        {"actor", std::string(s.hit), "", "actor hit by a projectile"},
        {"actor", std::string(s.targeted), "", "actor targeted, not hit"},
        {"actor", std::string(s.passedOver), "", "actor passed over (why, in grey)"},
        {"walk", std::string(s.walk), std::string(s.walkDash),
         "an actor's walk; dashed outline: where it ends"},
        {"trail", trail, "", "projectile steered by Veerbolt (number: its id)"},
        {"trail", trail, unsteered, "projectile never steered: flew as the game moved it"},
        {"aim", trail, DashPattern(s.aimDash),
         "the aim point it turned toward in the update under way", true},
        {"ring", std::string(s.targetRing), "", "the current target", true},
        {"hit", std::string(s.legendInk), "", "hit"},
        {"miss", std::string(s.legendInk), "", "miss: last seen, or where it leaves the picture"},
    };
    return entries;
}

std::string LegendSymbol(const LegendEntry& entry, double x, double y) {
    const SceneStyle& s = kSceneStyle;
    const std::string colour = XmlText(entry.colour);
    // Only the line drawn at the end uses the dash pattern; every other shape ignores it.
    const std::string dash =
        entry.dash.empty() ? "" : " stroke-dasharray=\"" + XmlText(entry.dash) + "\"";
    // The player is a triangle pointing right, with its tip at x+18 and its back edge at x+2,
    // running from y-7 to y+7.
    if (entry.symbol == "player") {
        return "<path d=\"M" + Px(x + 18.0) + "," + Px(y) + " L" + Px(x + 2.0) + "," + Px(y - 7.0) +
               " L" + Px(x + 2.0) + "," + Px(y + 7.0) + " z\" fill=\"" + colour + "\"/>\n";
    }
    if (entry.symbol == "actor") {
        return "<circle cx=\"" + Px(x + 10.0) + "\" cy=\"" + Px(y) + "\" r=\"6\" fill=\"" + colour +
               "\" fill-opacity=\"" + Fixed(s.markOpacity, 2) + "\" stroke=\"" + colour + "\"/>\n";
    }
    if (entry.symbol == "hit") {
        return "<path d=\"M" + Px(x + 5.0) + "," + Px(y - 6.0) + " L" + Px(x + 17.0) + "," +
               Px(y + 6.0) + " M" + Px(x + 5.0) + "," + Px(y + 6.0) + " L" + Px(x + 17.0) + "," +
               Px(y - 6.0) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
               Fixed(s.crossWidth, 1) + "\"/>\n";
    }
    if (entry.symbol == "ring") {
        return "<circle cx=\"" + Px(x + 11.0) + "\" cy=\"" + Px(y) +
               "\" r=\"6\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
               Fixed(s.targetRingWidth, 1) + "\"/>\n";
    }
    if (entry.symbol == "miss") {
        return "<circle cx=\"" + Px(x + 11.0) + "\" cy=\"" + Px(y) + "\" r=\"" + Px(s.missRadius) +
               "\" fill=\"" + XmlText(s.halo) + "\" stroke=\"" + colour + "\" stroke-width=\"" +
               Fixed(s.missWidth, 1) + "\"/>\n";
    }
    // Every symbol not matched above, including walk, trail and aim, is a 22-pixel horizontal line
    // starting at x. Only the stroke width depends on the symbol.
    const double width = entry.symbol == "walk"  ? s.walkWidth
                         : entry.symbol == "aim" ? s.aimWidth
                                                 : s.trailWidth;
    return "<line x1=\"" + Px(x) + "\" y1=\"" + Px(y) + "\" x2=\"" + Px(x + 22.0) + "\" y2=\"" +
           Px(y) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Fixed(width, 1) + "\"" + dash +
           "/>\n";
}

std::string ProjectileColour(int id) {
    const auto& palette = kSceneStyle.palette;
    // Ids count from 1 and cycle through the palette: with n colours, ids 1 and n+1 both get
    // palette[0].
    return std::string(palette[static_cast<std::size_t>(id - 1) % palette.size()]);
}

} // namespace sandbox
