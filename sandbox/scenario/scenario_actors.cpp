// The player, the actors and the actor list's unresolved handles.

#include <string_view>
#include <unordered_set>

#include "sandbox/common/printable_text.h"
#include "sandbox/scenario/near_names.h"
#include "sandbox/scenario/scenario_sections.h"

namespace sandbox {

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
    actors.reserve(items.size()); // the names below stay where they are
    std::unordered_set<std::string_view> names;
    names.reserve(items.size());
    for (const JsonField& item : items) {
        JsonObject actor(item);
        sim::ActorDesc desc;
        actor.ReadInto(desc);
        actor.Finish();
        if (desc.name == "player") {
            actor.Get("name").Fail("\"player\" is taken by the player, not an actor's name");
        }
        actors.push_back(std::move(desc));
        if (!names.insert(actors.back().name).second) {
            actor.Get("name").Fail("a second actor named " + InQuotes(actors.back().name));
        }
    }
    return actors;
}

std::vector<std::uint32_t> ReadUnresolvedHandles(const JsonField& field) {
    std::vector<std::uint32_t> handles;
    for (const JsonField& item : field.Items()) {
        handles.push_back(item.Read<std::uint32_t>());
    }
    return handles;
}

CompanionSetup ReadCompanion(const JsonField& field, const References& refs) {
    JsonObject object(field);
    CompanionSetup setup;
    object.ReadInto(setup);
    if (setup.target && refs.actors.count(*setup.target) == 0) {
        object.Get("target").Fail("no actor named " + InQuotes(*setup.target) +
                                  NearOrListed(*setup.target, refs.actorNames, "actors holds"));
    }
    object.Finish();
    return setup;
}

} // namespace sandbox
