/*
 * Builds a scenario's world in a freshly reset game and records what the playback needs of it.
 * BuildWorld places the player, adds each scenario actor unlisted and collects the listed ones'
 * handles, then appends the scenario's unresolved handles last and sets the whole list in one
 * call. It records the player and each actor's handle and start in out.actors, the player first,
 * then names actors and spells for the timeline.
 */
#include "sandbox/play/world_builder.h"

#include <unordered_set>
#include <vector>

namespace sandbox {
namespace {

// Indexes only names the companion or timeline uses; scenario actor i is game actor i + 1, since
// the player comes first.
void NameTheActorsTheTimelineNames(const Scenario& scenario, BuiltWorld& world) {
    // string_view keys point into the scenario, which must outlive the names.
    std::unordered_set<std::string_view> named;
    if (scenario.companion && scenario.companion->target) {
        named.insert(*scenario.companion->target);
    }
    for (const Event& event : scenario.timeline) {
        // Every event's caster goes in, whatever the event's type; a name no actor bears matches
        // nothing.
        named.insert(event.caster);
        if (event.companionTarget) {
            named.insert(*event.companionTarget);
        }
    }
    for (std::size_t i = 0; i < scenario.actors.size(); ++i) {
        if (named.count(scenario.actors[i].name) != 0) {
            // With duplicate names emplace keeps the first actor.
            world.actors.emplace(scenario.actors[i].name, i + 1);
        }
    }
}

} // namespace

std::optional<std::size_t> BuiltWorld::Actor(std::string_view name) const {
    const auto named = actors.find(name);
    return named != actors.end() ? std::optional(named->second) : std::nullopt;
}

BuiltWorld BuildWorld(sim::Game& game, Playback& out) {
    const Scenario& scenario = out.scenario;
    BuiltWorld world;
    sim::Actor& player = game.Player();
    player.SetPosition(scenario.player.position);
    out.player = player.Desc();
    // The actor list is set once: adding listed actors one by one would copy it each time.
    std::vector<std::uint32_t> handles = game.ActorListHandles();
    handles.reserve(handles.size() + scenario.actors.size() + scenario.unresolvedHandles.size());
    out.actors.reserve(scenario.actors.size() + 1);
    out.actors.push_back({player.Handle(), player.Position(), {}});
    for (const sim::ActorDesc& desc : scenario.actors) {
        sim::ActorDesc unlisted = desc;
        // Added unlisted so the game does not extend its list now; listing is done below in one
        // call.
        unlisted.inActorList = false;
        sim::Actor& actor = game.AddActor(unlisted);
        if (desc.inActorList) {
            handles.push_back(actor.Handle());
        }
        // The scenario's own description: it says whether the actor is listed.
        out.actors.push_back({actor.Handle(), actor.Position(), {}});
    }
    NameTheActorsTheTimelineNames(scenario, world);
    // Unresolved handles go after every actor's handle.
    handles.insert(handles.end(), scenario.unresolvedHandles.begin(),
                   scenario.unresolvedHandles.end());
    game.SetActorListHandles(std::move(handles));
    for (std::size_t i = 0; i < scenario.spells.size(); ++i) {
        game.AddSpell(scenario.spells[i].desc);
        // A repeated spell name keeps its first index.
        world.spells.emplace(scenario.spells[i].name, i);
    }
    return world;
}

} // namespace sandbox
