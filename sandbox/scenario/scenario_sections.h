#pragma once
// The parts of a scenario, each read by a function of its own. Used by scenario_parser.cpp only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "sandbox/scenario/json_field.h"
#include "sandbox/scenario/scenario.h"

namespace sandbox {

// Names the timeline and the companion refer to, known once the world is read: views of the
// scenario's own names, which stay where they are.
struct References {
    std::unordered_set<std::string_view> actors;
    std::unordered_set<std::string_view> spells;
    std::vector<std::string_view> actorNames; // in the file's order, for a message
    std::vector<std::string_view> spellNames;
    bool companion = false;
};

PlayerSetup ReadPlayer(const JsonField& player);

// Names are unique, and none is "player".
std::vector<sim::ActorDesc> ReadActors(const JsonField& actors);

std::vector<std::uint32_t> ReadUnresolvedHandles(const JsonField& handles);

// Names and form ids are unique; a spell without a form id gets a free one.
std::vector<SpellSetup> ReadSpells(const JsonField& spells);

// A companion whose target, if any, is one of the actors.
CompanionSetup ReadCompanion(const JsonField& companion, const References& refs);

// The events in time order (equal times keep the file's order); presses do not overlap.
std::vector<Event> ReadTimeline(const JsonField& timeline, const Scenario& scenario,
                                const References& refs);

} // namespace sandbox
