// The player, the actors and the actor list's unresolved handles.

#include "sandbox/common/printable_text.h"
#include "sandbox/scenario/near_names.h"
#include "sandbox/scenario/scenario_sections.h"
#include "sandbox/scenario/unique_names.h"

namespace sandbox {

// Reads into a default PlayerSetup, so fields the object leaves out keep PlayerSetup's own
// defaults; Finish runs after ReadInto.
PlayerSetup ReadPlayer(const JsonField& field) {
    JsonObject player(field);
    PlayerSetup setup;
    player.ReadInto(setup);
    player.Finish();
    return setup;
}

std::vector<sim::ActorDesc> ReadActors(const JsonField& field) {
    const std::vector<JsonField> items = field.Items();
    std::vector<sim::ActorDesc> actors;
    actors.reserve(items.size());
    UniqueNames names("actor", "actors");
    for (const JsonField& item : items) {
        JsonObject actor(item);
        sim::ActorDesc desc;
        actor.ReadInto(desc);
        actor.Finish();
        // The name is checked only after the whole object is read, because "player" already stands
        // for the player wherever a name is expected.
        if (desc.name == "player") {
            actor.Get("name").Fail("\"player\" is taken by the player, not an actor's name");
        }
        // actors.size() before the push is this actor's index. Add gives back a message when the
        // name is already taken.
        if (auto same = names.Add(desc.name, actors.size())) {
            actor.Get("name").Fail(*same);
        }
        actors.push_back(std::move(desc));
    }
    return actors;
}

std::vector<std::uint32_t> ReadUnresolvedHandles(const JsonField& field) {
    std::vector<std::uint32_t> handles;
    // Each item is read as a 32-bit unsigned value, kept in the file's order.
    for (const JsonField& item : field.Items()) {
        handles.push_back(item.Read<std::uint32_t>());
    }
    return handles;
}

CompanionSetup ReadCompanion(const JsonField& field, const References& refs) {
    JsonObject object(field);
    CompanionSetup setup;
    object.ReadInto(setup);
    // A null target needs no check. A named one must be a key of refs.actors, and the message
    // offers the near or listed actor names.
    if (setup.target && refs.actors.count(*setup.target) == 0) {
        object.Get("target").Fail("no actor named " + InQuotes(*setup.target) +
                                  NearOrListed(*setup.target, refs.actorNames, "actors holds"));
    }
    object.Finish();
    return setup;
}

} // namespace sandbox
