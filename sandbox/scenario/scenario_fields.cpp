/*
 * Describes every object a scenario file may hold as constant tables of field rows. Each row gives
 * a field's JSON name, its kind, a description, limits, unit and default, and most rows also give
 * a keep function that stores the read value in the object being built. An ObjectTable groups rows
 * under a name and a phrase, and the event table also carries variants that pick a further table
 * by the event's type. ScenarioObject gives the top-level table, AllObjects lists every table, and
 * FieldOf finds a row by its name or, when asked, its oldName.
 */
#include "sandbox/scenario/scenario_fields.h"

#include <array>
#include <type_traits>

#include "sandbox/scenario/json_field.h"
#include "sandbox/scenario/scenario.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

// Only declared: the specialization below is the only definition, so using MemberOf with anything
// other than a pointer to a data member fails to compile.
template <auto Member>
struct MemberOf;
// Deduces the class and the member's type from a pointer to a data member given as a template
// argument: for &PlayerSetup::position, OwnerType is PlayerSetup and Type is sim::Vec3.
template <class Owner, class T, T Owner::*Member>
struct MemberOf<Member> {
    using OwnerType = Owner;
    using Type = T;
};

// Reads the field as the table describes it into the object being built: into its member `First`,
// or a member of that member, and so on.
template <auto First, auto... Rest>
void Keep(const JsonField& field, void* owner) {
    // `owner` must point at an object of First's class. The void pointer carries no type, so
    // nothing here can check it.
    auto& object = static_cast<typename MemberOf<First>::OwnerType*>(owner)->*First;
    // A left fold of .* over Rest walks down the members. With no Rest it is the member itself,
    // and for Keep<&SpellSetup::desc, &sim::SpellDesc::registered> it is the owner's
    // desc.registered.
    auto& target = (object.*....*Rest);
    // The value is read as the member's own type, with reference and const removed, so each row
    // reads exactly what its member holds.
    target = field.Read<std::remove_cvref_t<decltype(target)>>();
}

// The largest 8-bit and 32-bit unsigned values, used as limits by the Whole rows below.
constexpr double kWhole8 = 0xFF;
constexpr double kWhole32 = 0xFFFFFFFF;

// ----- The player and the companion ------------------------------------------------------------

constexpr FieldRow kPlayerFields[] = {
    {.name = "position",
     .kind = ValueKind::Coordinates,
     .description = "Where the player stands (the feet); shots leave 100 units above it.",
     .limit = kMaxCoordinate,
     .unit = "units",
     .defaultValue = "[0, 0, 0]",
     .keep = Keep<&PlayerSetup::position>},
    {.name = "facing",
     .kind = ValueKind::Direction,
     .description = "The direction of shots and casts that give none, and of the picture's ahead.",
     .limit = kMaxCoordinate,
     .defaultValue = "[0, 1, 0]",
     .keep = Keep<&PlayerSetup::facing>},
};
// Both player rows write PlayerSetup, and their defaults match PlayerSetup's member initialisers;
// the empty braces give the table no variants.
constexpr ObjectTable kPlayer{"player", "player", kPlayerFields, {}};

// The target row is NameOrNull, so the start may have no target. Whether a name names an actor is
// checked by ReadCompanion, against the actors, not by this row.
constexpr FieldRow kCompanionFields[] = {
    {.name = "target",
     .kind = ValueKind::NameOrNull,
     .description = "The companion's lock-on target at the start: an actor's name, or null.",
     .defaultValue = "null",
     .keep = Keep<&CompanionSetup::target>},
};
// The first text is the table's name and the second its phrase, as "an actor" is for kActor.
constexpr ObjectTable kCompanion{"companion", "companion", kCompanionFields, {}};

// ----- Actors and spells -----------------------------------------------------------------------

constexpr FieldRow kActorFields[] = {
    {.name = "name",
     .kind = ValueKind::Name,
     .description = "The actor's name in the report and the picture; unique, and not \"player\".",
     .required = true,
     .keep = Keep<&sim::ActorDesc::name>},
    {.name = "position",
     .kind = ValueKind::Coordinates,
     .description = "Where it stands (the feet).",
     .limit = kMaxCoordinate,
     .unit = "units",
     .required = true,
     .keep = Keep<&sim::ActorDesc::position>},
    {.name = "velocity",
     .kind = ValueKind::Coordinates,
     .description = "Its straight-line walk.",
     .limit = kMaxCoordinate,
     .unit = "units/s",
     .defaultValue = "[0, 0, 0]",
     .keep = Keep<&sim::ActorDesc::velocity>},
    {.name = "typeCode",
     .kind = ValueKind::Whole,
     .description = "Its form type: 62 (0x3E) is an actor, any other value is not.",
     .limit = kWhole8,
     .defaultValue = "62",
     .keep = Keep<&sim::ActorDesc::typeCode>},
    {.name = "exclusionTest",
     .kind = ValueKind::Flag,
     .description = "The game's exclusion test answers true: the scan passes it over and the "
                    "steering will not aim at it.",
     .defaultValue = "false",
     .keep = Keep<&sim::ActorDesc::exclusionTest>},
    {.name = "scanExclusionTest",
     .kind = ValueKind::Flag,
     .description = "The scan's own exclusion test answers true.",
     .defaultValue = "false",
     .keep = Keep<&sim::ActorDesc::scanExclusionTest>},
    {.name = "exclusionFlag",
     .kind = ValueKind::Flag,
     .description = "The flag 0x40000 is set.",
     .defaultValue = "false",
     .keep = Keep<&sim::ActorDesc::exclusionFlag>},
    {.name = "eligibilityTest1",
     .kind = ValueKind::Flag,
     .description = "The answer of the game's first eligibility test.",
     .defaultValue = "true",
     .oldName = "eligible1",
     .keep = Keep<&sim::ActorDesc::eligibilityTest1>},
    {.name = "eligibilityTest2",
     .kind = ValueKind::Flag,
     .description = "The answer of the game's second eligibility test.",
     .defaultValue = "true",
     .oldName = "eligible2",
     .keep = Keep<&sim::ActorDesc::eligibilityTest2>},
    {.name = "aimNodeName",
     .kind = ValueKind::Text,
     .description = "The node of its model that projectiles steer at.",
     .defaultValue = "\"NPC Spine2 [Spn2]\"",
     .keep = Keep<&sim::ActorDesc::aimNodeName>},
    {.name = "aimNodeHeight",
     .kind = ValueKind::Number,
     .description = "The aim node's height above its position.",
     .limit = kMaxCoordinate,
     .least = -kMaxCoordinate,
     .unit = "units",
     .defaultValue = "100",
     .keep = Keep<&sim::ActorDesc::aimNodeHeight>},
    {.name = "hasSceneNode",
     .kind = ValueKind::Flag,
     .description = "False: the actor has no 3D model, so nothing can steer at it.",
     .defaultValue = "true",
     .keep = Keep<&sim::ActorDesc::hasSceneNode>},
    {.name = "hasAimNode",
     .kind = ValueKind::Flag,
     .description = "False: no node of that name in its model.",
     .defaultValue = "true",
     .keep = Keep<&sim::ActorDesc::hasAimNode>},
    {.name = "nullAimLink",
     .kind = ValueKind::Flag,
     .description = "The actor's aim link, the first link on the way to the aim node's name, is "
                    "null.",
     .defaultValue = "false",
     .oldName = "nullFirstLink",
     .keep = Keep<&sim::ActorDesc::nullAimLink>},
    {.name = "nullAimLinkNext",
     .kind = ValueKind::Flag,
     .description = "The aim link's next link, the second one, is null.",
     .defaultValue = "false",
     .oldName = "nullSecondLink",
     .keep = Keep<&sim::ActorDesc::nullAimLinkNext>},
    {.name = "hasAimEntry",
     .kind = ValueKind::Flag,
     .description = "False: the game data names no aim node (the next link leads to no aim "
                    "entry).",
     .defaultValue = "true",
     .keep = Keep<&sim::ActorDesc::hasAimEntry>},
    {.name = "nullNameHolder",
     .kind = ValueKind::Flag,
     .description = "The aim entry's name holder holds null instead of the aim node's name.",
     .defaultValue = "false",
     .oldName = "nullNamePointer",
     .keep = Keep<&sim::ActorDesc::nullNameHolder>},
    {.name = "inActorList",
     .kind = ValueKind::Flag,
     .description = "False: the scan never sees it (it can still be hit).",
     .defaultValue = "true",
     .keep = Keep<&sim::ActorDesc::inActorList>},
    {.name = "radius",
     .kind = ValueKind::Positive,
     .description = "The radius of the body that projectiles hit, an upright cylinder.",
     .limit = kMaxBodySize,
     .unit = "units",
     .defaultValue = "40",
     .keep = Keep<&sim::ActorDesc::radius>},
    {.name = "height",
     .kind = ValueKind::Positive,
     .description = "The height of that body above its position.",
     .limit = kMaxBodySize,
     .unit = "units",
     .defaultValue = "130",
     .keep = Keep<&sim::ActorDesc::height>},
};
// Only name and position are required, and every row keeps into sim::ActorDesc. Rows with an
// oldName also match that name when FieldOf is called with orOldName.
constexpr ObjectTable kActor{"actor", "an actor", kActorFields, {}};

// Spell rows write SpellSetup: name directly, and the rest into its desc member through a
// two-member Keep. formId has no keep, so this table stores nothing for it, and its default is
// given only in words.
constexpr FieldRow kSpellFields[] = {
    {.name = "name",
     .kind = ValueKind::Name,
     .description = "What cast events name; unique.",
     .required = true,
     .keep = Keep<&SpellSetup::name>},
    {.name = "formId",
     .kind = ValueKind::Whole,
     .description = "The form id the cast event carries; unique.",
     .limit = kWhole32,
     .defaultWords = "a free one from 0x00012FCD on"},
    {.name = "registered",
     .kind = ValueKind::Flag,
     .description = "False: the form id leads to no form.",
     .defaultValue = "true",
     .keep = Keep<&SpellSetup::desc, &sim::SpellDesc::registered>},
    {.name = "isSpell",
     .kind = ValueKind::Flag,
     .description = "False: the form is not a spell.",
     .defaultValue = "true",
     .keep = Keep<&SpellSetup::desc, &sim::SpellDesc::isSpell>},
    {.name = "nullFirstLink",
     .kind = ValueKind::Flag,
     .description = "The spell's first link is null: it has no first linked object.",
     .defaultValue = "false",
     .keep = Keep<&SpellSetup::desc, &sim::SpellDesc::nullFirstLink>},
    {.name = "nullSecondLink",
     .kind = ValueKind::Flag,
     .description = "The first linked object's second link is null.",
     .defaultValue = "false",
     .keep = Keep<&SpellSetup::desc, &sim::SpellDesc::nullSecondLink>},
    {.name = "requiredByte",
     .kind = ValueKind::Whole,
     .description = "The second linked object's required byte: only 1 qualifies.",
     .limit = kWhole8,
     .defaultValue = "1",
     .oldName = "deliveryByte",
     .keep = Keep<&SpellSetup::desc, &sim::SpellDesc::requiredByte>},
    {.name = "requiredField",
     .kind = ValueKind::Whole,
     .description = "The first linked object's required field: 0 does not qualify.",
     .limit = kWhole32,
     .defaultValue = "1",
     .keep = Keep<&SpellSetup::desc, &sim::SpellDesc::requiredField>},
};
constexpr ObjectTable kSpell{"spell", "a spell", kSpellFields, {}};

// ----- The timeline ----------------------------------------------------------------------------

constexpr FieldRow kDirection = {
    .name = "direction",
    .kind = ValueKind::Direction,
    .description = "Where the shot or cast goes.",
    .limit = kMaxCoordinate,
    .defaultWords = "the player's facing",
    .keep = Keep<&Event::direction>,
};

// One row writing Event::message; its default of 6 matches Event's member initialiser.
constexpr FieldRow kMessageFields[] = {
    {.name = "message",
     .kind = ValueKind::Whole,
     .description = "The message the host sends the plug-in: 6, \"input loaded\", makes it look "
                    "for the companion and attach its sinks.",
     .limit = kWhole32,
     .defaultValue = "6",
     .keep = Keep<&Event::message>},
};
// kDirection is copied into both the shoot and the cast rows, so both write Event::direction and
// both give their default only in words.
constexpr FieldRow kShootFields[] = {
    kDirection,
    {.name = "speed",
     .kind = ValueKind::Positive,
     .description = "The arrow's speed.",
     .limit = kMaxSpeed,
     .unit = "units/s",
     .defaultValue = "3000",
     .keep = Keep<&Event::speed>},
};
// Shoot and cast speeds both write Event::speed; their defaults, 3000 and 1500, match
// kDefaultArrowSpeed and kDefaultMissileSpeed. Nothing in this table checks that spell or caster
// names something.
constexpr FieldRow kCastFields[] = {
    {.name = "spell",
     .kind = ValueKind::Name,
     .description = "The name of one of the spells.",
     .required = true,
     .keep = Keep<&Event::spell>},
    {.name = "caster",
     .kind = ValueKind::Name,
     .description = "\"player\" or an actor's name.",
     .defaultValue = "\"player\"",
     .keep = Keep<&Event::caster>},
    kDirection,
    {.name = "speed",
     .kind = ValueKind::Positive,
     .description = "The missile's speed.",
     .limit = kMaxSpeed,
     .unit = "units/s",
     .defaultValue = "1500",
     .keep = Keep<&Event::speed>},
    {.name = "missile",
     .kind = ValueKind::Flag,
     .description = "False casts without a missile.",
     .defaultValue = "true",
     .keep = Keep<&Event::missile>},
};
// hold is required here even though Event starts it at 0, so every press must say how long it
// lasts, within kMaxDuration.
constexpr FieldRow kPressFields[] = {
    {.name = "hold",
     .kind = ValueKind::Positive,
     .description = "How long the toggle control is held; past 2 s it switches homing off or on.",
     .limit = kMaxDuration,
     .unit = "s",
     .required = true,
     .keep = Keep<&Event::hold>},
};
// The target is required even though it may be null, since null is how an event leaves the
// companion with no target.
constexpr FieldRow kCompanionChangeFields[] = {
    {.name = "target",
     .kind = ValueKind::NameOrNull,
     .description = "The companion's new lock-on target: an actor's name, or null.",
     .required = true,
     .keep = Keep<&Event::companionTarget>},
};
// One table for each event type's own fields.
constexpr ObjectTable kMessage{"message", "a message event", kMessageFields, {}};
constexpr ObjectTable kShoot{"shoot", "a shoot event", kShootFields, {}};
constexpr ObjectTable kCast{"cast", "a cast event", kCastFields, {}};
constexpr ObjectTable kPress{"press", "a press event", kPressFields, {}};
constexpr ObjectTable kCompanionChange{
    "companion", "a companion event", kCompanionChangeFields, {}};

// Maps each type text to its EventType and to the table of that type's further fields; the entries
// follow the order of EventType's enumerators.
constexpr ObjectVariant kEventTypes[] = {
    {"message", EventType::Message, &kMessage},
    {"shoot", EventType::Shoot, &kShoot},
    {"cast", EventType::Cast, &kCast},
    {"press", EventType::Press, &kPress},
    {"companion", EventType::Companion, &kCompanionChange},
};
// Fields every event has, whatever its type. Neither row has a keep, so at and type are not stored
// through these rows.
constexpr FieldRow kEventFields[] = {
    {.name = "at",
     .kind = ValueKind::Number,
     .description = "When it happens, from 0 to the scenario's duration.",
     .limit = kMaxDuration,
     .unit = "s",
     .required = true},
    {.name = "type",
     .kind = ValueKind::EventType,
     .description = "What happens.",
     .required = true},
};
// The only table with variants: an event's fields are these rows plus those of the table its type
// names in kEventTypes.
constexpr ObjectTable kEvent{"event", "an event", kEventFields, kEventTypes};

// ----- The scenario ----------------------------------------------------------------------------

constexpr FieldRow kScenarioFields[] = {
    {.name = "$schema",
     .kind = ValueKind::Text,
     .description = "The schema this file follows, for editors; the sandbox does not read it.",
     .defaultWords = "none"},
    {.name = "name",
     .kind = ValueKind::Name,
     .description = "Shown in the report and the picture.",
     .defaultWords = "the file's name",
     .keep = Keep<&Scenario::name>},
    {.name = "description",
     .kind = ValueKind::Text,
     .description = "One or two sentences: the story.",
     .defaultWords = "none",
     .keep = Keep<&Scenario::description>},
    {.name = "duration",
     .kind = ValueKind::Positive,
     .description = "Game time to play; at least one timeStep.",
     .limit = kMaxDuration,
     .unit = "s",
     .required = true,
     .keep = Keep<&Scenario::duration>},
    {.name = "timeStep",
     .kind = ValueKind::Positive,
     .description = "Game time per step: at most the duration, and at most a million steps in "
                    "all.",
     .limit = kMaxDuration,
     .unit = "s",
     .defaultValue = "0.016666666666666666",
     .keep = Keep<&Scenario::timeStep>},
    {.name = "player",
     .kind = ValueKind::Object,
     .description = "The player.",
     .defaultWords = "at the origin, facing +y",
     .object = &kPlayer},
    {.name = "companion",
     .kind = ValueKind::ObjectOrNull,
     .description = "Present: the companion lock-on plug-in fixsight.dll is loaded.",
     .defaultWords = "absent",
     .object = &kCompanion},
    {.name = "actors",
     .kind = ValueKind::Objects,
     .description = "The actors, in the order of the game's actor list.",
     .defaultWords = "none",
     .object = &kActor,
     .maxItems = kMaxActors},
    {.name = "unresolvedHandles",
     .kind = ValueKind::WholeNumbers,
     .description = "Handles added to the end of the actor list that lead to no reference.",
     .limit = kWhole32,
     .defaultWords = "none"},
    {.name = "spells",
     .kind = ValueKind::Objects,
     .description = "The spells that cast events name.",
     .defaultWords = "none",
     .object = &kSpell},
    {.name = "timeline",
     .kind = ValueKind::Objects,
     .description = "What happens, and when.",
     .required = true,
     .object = &kEvent},
};
// Only duration and timeline are required. $schema and the Object, Objects and WholeNumbers rows
// have no keep, and actors is the only row capped, at kMaxActors items.
constexpr ObjectTable kScenario{"scenario", "the top level", kScenarioFields, {}};

// The count 11 is part of the type. One table more fails to compile, and one fewer would leave a
// null pointer at the end.
constexpr std::array<const ObjectTable*, 11> kAllObjects = {
    &kScenario, &kPlayer, &kCompanion, &kActor, &kSpell,           &kEvent,
    &kMessage,  &kShoot,  &kCast,      &kPress, &kCompanionChange,
};

} // namespace

const ObjectTable& ScenarioObject() {
    return kScenario;
}

// A view over the static array, so it stays valid for the whole program; kScenario comes first.
std::span<const ObjectTable* const> AllObjects() {
    return kAllObjects;
}

// A linear scan in table order: the first row whose name matches, or whose oldName does when
// orOldName is set, is returned.
const FieldRow* FieldOf(const ObjectTable& object, std::string_view name, bool orOldName) {
    for (const FieldRow& field : object.fields) {
        // The empty check keeps an empty name from matching every row that has no oldName.
        if (field.name == name || (orOldName && !field.oldName.empty() && field.oldName == name)) {
            return &field;
        }
    }
    // No row matches: the caller must check for nullptr before use.
    return nullptr;
}

} // namespace sandbox
