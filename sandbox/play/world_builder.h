#pragma once
// A scenario's world built in the simulated game before the plug-in is loaded: the player where
// the scenario puts it, every actor, the actor list as the scan reads it (the handles that lead
// nowhere last) and the spells; what the playback keeps of it (the player as the game made it,
// where each actor starts); and the names by which the timeline finds its actors and spells.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sandbox/play/playback.h"
#include "sim/game.h"

namespace sandbox {

struct BuiltWorld {
    // The game's index of each actor that the companion or the timeline names: only those, since
    // a world may hold many more. The names are the scenario's, which the playback holds.
    std::unordered_map<std::string_view, std::size_t> actors;
    std::unordered_map<std::string, std::size_t> spells; // index in the scenario's spells

    std::optional<std::size_t> Actor(std::string_view name) const;
};

// Into a game just reset; `out` holds the scenario and receives the player and each actor's start.
BuiltWorld BuildWorld(sim::Game& game, Playback& out);

} // namespace sandbox
