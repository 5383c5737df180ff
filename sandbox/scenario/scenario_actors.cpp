// The player, the actors and the actor list's unresolved handles.

#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_sections.h"

namespace sandbox {
namespace {

const auto kBool = [](const Field& f) { return f.Bool(); };

float BodySize(const Field& field) {
    return static_cast<float>(field.Positive(kMaxBodySize));
}

sim::ActorDesc ReadActor(Object actor) {
    sim::ActorDesc desc;
    desc.name = actor.Get("name").String();
    desc.position = actor.Get("position").Vector(kMaxCoordinate);
    actor.Optional("velocity", desc.velocity,
                   [](const Field& f) { return f.Vector(kMaxCoordinate); });
    actor.Optional("typeCode", desc.typeCode,
                   [](const Field& f) { return static_cast<std::uint8_t>(f.Integer(0xFF)); });
    actor.Optional("exclusionTest", desc.exclusionTest, kBool);
    actor.Optional("scanExclusionTest", desc.scanExclusionTest, kBool);
    actor.Optional("exclusionFlag", desc.exclusionFlag, kBool);
    actor.Optional("eligible1", desc.eligibilityTest1, kBool);
    actor.Optional("eligible2", desc.eligibilityTest2, kBool);
    actor.Optional("aimNodeName", desc.aimNodeName, [](const Field& f) { return f.String(); });
    actor.Optional("aimNodeHeight", desc.aimNodeHeight, [](const Field& f) {
        return static_cast<float>(f.Within(-kMaxCoordinate, kMaxCoordinate));
    });
    actor.Optional("hasSceneNode", desc.hasSceneNode, kBool);
    actor.Optional("hasAimNode", desc.hasAimNode, kBool);
    actor.Optional("hasAimEntry", desc.hasAimEntry, kBool);
    actor.Optional("nullFirstLink", desc.nullAimLink, kBool);
    actor.Optional("nullSecondLink", desc.nullAimLinkNext, kBool);
    actor.Optional("nullNamePointer", desc.nullNameHolder, kBool);
    actor.Optional("inActorList", desc.inActorList, kBool);
    actor.Optional("radius", desc.radius, BodySize);
    actor.Optional("height", desc.height, BodySize);
    actor.Finish();
    return desc;
}

} // namespace

PlayerSetup ReadPlayer(const Field& field) {
    Object player(field);
    PlayerSetup setup;
    player.Optional("position", setup.position,
                    [](const Field& f) { return f.Vector(kMaxCoordinate); });
    player.Optional("facing", setup.facing,
                    [](const Field& f) { return f.Direction(kMaxCoordinate); });
    player.Finish();
    return setup;
}

std::vector<sim::ActorDesc> ReadActors(const Field& field) {
    std::vector<sim::ActorDesc> actors;
    std::set<std::string> names;
    for (const Field& item : field.Items()) {
        sim::ActorDesc desc = ReadActor(Object(item));
        if (desc.name.empty() || desc.name == "player") {
            throw ScenarioError(item.Path() + ".name: " + Quote(desc.name) +
                                " is not an actor's name (\"player\" is taken by the player)");
        }
        if (!names.insert(desc.name).second) {
            throw ScenarioError(item.Path() + ".name: a second actor named " + Quote(desc.name));
        }
        actors.push_back(std::move(desc));
    }
    return actors;
}

std::vector<std::uint32_t> ReadUnresolvedHandles(const Field& field) {
    std::vector<std::uint32_t> handles;
    for (const Field& item : field.Items()) {
        handles.push_back(static_cast<std::uint32_t>(item.Integer(0xFFFFFFFF)));
    }
    return handles;
}

CompanionSetup ReadCompanion(const Field& field, const References& refs) {
    Object object(field);
    CompanionSetup setup;
    if (auto target = object.Find("target")) {
        setup.target = target->StringOrNull();
        if (setup.target && refs.actors.count(*setup.target) == 0) {
            target->Fail("no actor named " + Quote(*setup.target));
        }
    }
    object.Finish();
    return setup;
}

} // namespace sandbox
