#pragma once
// What a scenario's spell fields mean to the spell-cast sink once the game has given it the spell:
// the data it reads then, which no call to the game shows. A spell with every field at its
// default qualifies; each field set otherwise stops it, and this says which, in the scenario's
// words. Beside the scan's verdicts (scan_verdicts.h), the only place the sandbox names the sink's
// checks of a spell's data; a test pins these words against the loaded plug-in module.

#include <string>

#include "sim/game.h"

namespace sandbox {

// What about the spell's data stops the spell-cast sink, e.g. "its required byte is 2, not 1";
// empty when nothing does.
std::string SpellDataFaults(const sim::SpellDesc& spell);

} // namespace sandbox
