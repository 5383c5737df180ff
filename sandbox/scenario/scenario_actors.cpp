// The player, the actors and the actor list's unresolved handles.

#include <string_view>
#include <unordered_set>

#include "sandbox/common/printable_text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_sections.h"

namespace sandbox {
namespace {

const auto kBool = [](const JsonField& f) { return f.Bool(); };

float BodySize(const JsonField& field) {
    return static_cast<float>(field.Positive(kMaxBodySize));
}

sim::ActorDesc ReadActor(JsonObject actor) {
    sim::ActorDesc desc;
    desc.name = actor.Get("name").Name();
    desc.position = actor.Get("position").Vector(kMaxCoordinate);
    actor.Optional("velocity", desc.velocity,
                   [](const JsonField& f) { return f.Vector(kMaxCoordinate); });
    actor.Optional("typeCode", desc.typeCode,
                   [](const JsonField& f) { return static_cast<std::uint8_t>(f.Integer(0xFF)); });
    actor.Optional("exclusionTest", desc.exclusionTest, kBool);
    actor.Optional("scanExclusionTest", desc.scanExclusionTest, kBool);
    actor.Optional("exclusionFlag", desc.exclusionFlag, kBool);
    actor.Renamed("eligibilityTest1", "eligible1", desc.eligibilityTest1, kBool);
    actor.Renamed("eligibilityTest2", "eligible2", desc.eligibilityTest2, kBool);
    actor.Optional("aimNodeName", desc.aimNodeName, [](const JsonField& f) { return f.String(); });
    actor.Optional("aimNodeHeight", desc.aimNodeHeight, [](const JsonField& f) {
        return static_cast<float>(f.Within(-kMaxCoordinate, kMaxCoordinate));
    });
    actor.Optional("hasSceneNode", desc.hasSceneNode, kBool);
    actor.Optional("hasAimNode", desc.hasAimNode, kBool);
    actor.Optional("hasAimEntry", desc.hasAimEntry, kBool);
    actor.Renamed("nullAimLink", "nullFirstLink", desc.nullAimLink, kBool);
    actor.Renamed("nullAimLinkNext", "nullSecondLink", desc.nullAimLinkNext, kBool);
    actor.Renamed("nullNameHolder", "nullNamePointer", desc.nullNameHolder, kBool);
    actor.Optional("inActorList", desc.inActorList, kBool);
    actor.Optional("radius", desc.radius, BodySize);
    actor.Optional("height", desc.height, BodySize);
    actor.Finish();
    return desc;
}

} // namespace

PlayerSetup ReadPlayer(const JsonField& field) {
    JsonObject player(field);
    PlayerSetup setup;
    player.Optional("position", setup.position,
                    [](const JsonField& f) { return f.Vector(kMaxCoordinate); });
    player.Optional("facing", setup.facing,
                    [](const JsonField& f) { return f.Direction(kMaxCoordinate); });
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
        sim::ActorDesc desc = ReadActor(JsonObject(item));
        if (desc.name == "player") {
            throw ScenarioError(item.Path() +
                                ".name: \"player\" is taken by the player, not an actor's name");
        }
        actors.push_back(std::move(desc));
        if (!names.insert(actors.back().name).second) {
            throw ScenarioError(item.Path() + ".name: a second actor named " +
                                InQuotes(actors.back().name));
        }
    }
    return actors;
}

std::vector<std::uint32_t> ReadUnresolvedHandles(const JsonField& field) {
    std::vector<std::uint32_t> handles;
    for (const JsonField& item : field.Items()) {
        handles.push_back(static_cast<std::uint32_t>(item.Integer(0xFFFFFFFF)));
    }
    return handles;
}

CompanionSetup ReadCompanion(const JsonField& field, const References& refs) {
    JsonObject object(field);
    CompanionSetup setup;
    if (auto target = object.Find("target")) {
        setup.target = target->StringOrNull();
        if (setup.target && refs.actors.count(*setup.target) == 0) {
            target->Fail("no actor named " + InQuotes(*setup.target));
        }
    }
    object.Finish();
    return setup;
}

} // namespace sandbox
