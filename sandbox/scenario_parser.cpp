/*
 * Turns scenario JSON into a Scenario, failing with a ScenarioError that names the field path.
 * Field pairs a json value with its path and converts it with range checks; Object hands out an
 * object's keys and records each one taken, so that Finish can reject the rest. ReadScenario reads
 * duration and timeStep, then the player, actors, spells and companion, whose names fill
 * References before the timeline's events are checked against them; the events are then sorted by
 * time and their presses checked. LoadScenarioFile reads a file and puts its path before every
 * parse message.
 */
#include "sandbox/scenario_parser.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sandbox {
namespace {

using nlohmann::json;

// A scenario longer than this many updates is refused: it would only fill the disk with pictures.
constexpr double kMaxUpdates = 1.0e6;

// Writes text as a JSON string literal, quotes and escapes included, so a name in a message shows
// exactly where it starts and ends.
std::string Quote(const std::string& text) {
    return json(text).dump();
}

// Default stream formatting, six significant digits: 0.1234567 prints as 0.123457 and 1000000 as
// 1e+06.
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// One JSON value and where it sits in the document.
class Field {
public:
    // Holds a reference, so the json it points into must outlive the Field and all its copies.
    Field(const json& value, std::string path) : value_(value), path_(std::move(path)) {}

    const json& Value() const { return value_; }
    const std::string& Path() const { return path_; }

    // Every conversion failure comes through here, so each message starts with the path, or "top
    // level" for the root itself.
    [[noreturn]] void Fail(const std::string& what) const {
        throw ScenarioError((path_.empty() ? std::string("top level") : path_) + ": " + what);
    }

    std::string String() const {
        if (!value_.is_string()) {
            Fail("expected a string");
        }
        return value_.get<std::string>();
    }

    bool Bool() const {
        if (!value_.is_boolean()) {
            Fail("expected true or false");
        }
        return value_.get<bool>();
    }

    double Double() const {
        if (!value_.is_number()) {
            Fail("expected a number");
        }
        const double number = value_.get<double>();
        if (!std::isfinite(number)) {
            Fail("expected a finite number");
        }
        return number;
    }

    float Float() const {
        const double number = Double();
        // Checked before the cast, since a double beyond FLT_MAX, such as 1e39, would not fit in a
        // float.
        if (std::fabs(number) > FLT_MAX) {
            Fail("number out of range");
        }
        return static_cast<float>(number);
    }

    // A whole number, written as a JSON number or as a hexadecimal string such as "0x3E".
    std::uint64_t Integer(std::uint64_t max) const {
        const std::string expected = "expected a whole number from 0 to " + std::to_string(max) +
                                     " (or a string such as \"0x3E\")";
        std::uint64_t number = 0;
        if (value_.is_number_unsigned()) {
            number = value_.get<std::uint64_t>();
        } else if (value_.is_number_integer()) {
            Fail(expected); // negative
        } else if (value_.is_number_float()) {
            const double real = value_.get<double>();
            // A float is taken only when it is a whole number in range: 3.0 gives 3, while 3.5,
            // -1.0 or anything above max fails.
            if (!(real >= 0.0 && real <= static_cast<double>(max) && std::floor(real) == real)) {
                Fail(expected);
            }
            number = static_cast<std::uint64_t>(real);
        } else if (value_.is_string()) {
            const std::string text = value_.get<std::string>();
            // The length limit allows at most 16 hex digits after "0x", so stoull below fits in 64
            // bits; "0x" alone or "0x3G" is refused. Example: "0x3E" gives 62.
            const bool hex = text.size() > 2 && text.size() <= 18 && text[0] == '0' &&
                             (text[1] == 'x' || text[1] == 'X') &&
                             std::all_of(text.begin() + 2, text.end(),
                                         [](char c) { return std::isxdigit(c) != 0; });
            if (!hex) {
                Fail(expected);
            }
            number = std::stoull(text.substr(2), nullptr, 16);
        } else {
            Fail(expected);
        }
        // One range check for every form: "0x100" passes the string test but, as 256, fails for
        // max 0xFF.
        if (number > max) {
            Fail(expected);
        }
        return number;
    }

    sim::Vec3 Vector() const {
        // A wrong shape gets the array message; each item then goes through Float with its own
        // path, so an overflow is named as, say, actors[2].position[1].
        if (!value_.is_array() || value_.size() != 3 ||
            !std::all_of(value_.begin(), value_.end(),
                         [](const json& item) { return item.is_number(); })) {
            Fail("expected an array of 3 numbers");
        }
        const float x = Field(value_[0], path_ + "[0]").Float();
        const float y = Field(value_[1], path_ + "[1]").Float();
        const float z = Field(value_[2], path_ + "[2]").Float();
        return {x, y, z};
    }

    sim::Vec3 Direction() const {
        const sim::Vec3 v = Vector();
        // Only the exact zero vector is refused; the vector is returned as written, so [0, 0,
        // 1e-30] passes.
        if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) {
            Fail("a direction must not be [0, 0, 0]");
        }
        return v;
    }

    double Positive() const {
        const double number = Double();
        // Double has already refused NaN and infinity, so this refuses exactly 0 and negatives.
        if (!(number > 0.0)) {
            Fail("must be greater than 0 (got " + Number(number) + ")");
        }
        return number;
    }

    // Checks that the value is an array and hands out its items with their paths.
    std::vector<Field> Items() const {
        if (!value_.is_array()) {
            Fail("expected an array");
        }
        std::vector<Field> items;
        for (std::size_t i = 0; i < value_.size(); ++i) {
            items.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
        }
        return items;
    }

private:
    const json& value_;
    std::string path_;
};

// A JSON object whose fields are taken one by one; Finish() refuses the ones nobody took, so that
// a misspelt field is an error and not a silent default.
class Object {
public:
    // Refuses a non-object at once, so Has, Get and Finish can rely on object access.
    explicit Object(const Field& field) : field_(field) {
        if (!field.Value().is_object()) {
            field.Fail("expected an object");
        }
    }

    bool Has(const std::string& key) const { return field_.Value().contains(key); }

    // Marks the key taken, which keeps Finish from calling it unknown; a missing key fails with
    // its full path, e.g. actors[0].name.
    Field Get(const std::string& key) {
        if (!Has(key)) {
            throw ScenarioError(PathOf(key) + ": required field is missing");
        }
        taken_.insert(key);
        return Field(field_.Value()[key], PathOf(key));
    }

    // Goes through Get, so a present key counts as taken even if the caller ignores the result.
    std::optional<Field> Find(const std::string& key) {
        if (!Has(key)) {
            return std::nullopt;
        }
        return Get(key);
    }

    template <class T, class Read>
    void Optional(const std::string& key, T& target, Read read) {
        if (auto field = Find(key)) {
            target = read(*field);
        }
    }

    void Finish() const {
        // Must run after every Get and Find on the object; it throws at the first untaken key in
        // the json's own order, so only one unknown key is named.
        for (const auto& [key, value] : field_.Value().items()) {
            if (taken_.count(key) == 0) {
                throw ScenarioError(PathOf(key) + ": unknown field");
            }
        }
    }

    const Field& Self() const { return field_; }

private:
    std::string PathOf(const std::string& key) const {
        return field_.Path().empty() ? key : field_.Path() + "." + key;
    }

    Field field_;
    std::set<std::string> taken_;
};

const auto kBool = [](const Field& f) { return f.Bool(); };
const auto kString = [](const Field& f) { return f.String(); };
const auto kFloat = [](const Field& f) { return f.Float(); };
const auto kVector = [](const Field& f) { return f.Vector(); };
const auto kDirection = [](const Field& f) { return f.Direction(); };
const auto kPositiveFloat = [](const Field& f) { return static_cast<float>(f.Positive()); };

// JSON null means no name; any other value must be a string.
std::optional<std::string> NameOrNull(const Field& field) {
    if (field.Value().is_null()) {
        return std::nullopt;
    }
    return field.String();
}

PlayerSetup ReadPlayer(Object player) {
    PlayerSetup setup;
    player.Optional("position", setup.position, kVector);
    player.Optional("facing", setup.facing, kDirection);
    player.Finish();
    return setup;
}

// Only name and position are required. Several keys differ from the member names (eligible1,
// nullFirstLink, nullNamePointer); scenarios must use the keys.
sim::ActorDesc ReadActor(Object actor) {
    sim::ActorDesc desc;
    desc.name = actor.Get("name").String();
    desc.position = actor.Get("position").Vector();
    actor.Optional("velocity", desc.velocity, kVector);
    actor.Optional("typeCode", desc.typeCode,
                   [](const Field& f) { return static_cast<std::uint8_t>(f.Integer(0xFF)); });
    actor.Optional("exclusionTest", desc.exclusionTest, kBool);
    actor.Optional("scanExclusionTest", desc.scanExclusionTest, kBool);
    actor.Optional("exclusionFlag", desc.exclusionFlag, kBool);
    actor.Optional("eligible1", desc.eligibilityTest1, kBool);
    actor.Optional("eligible2", desc.eligibilityTest2, kBool);
    actor.Optional("aimNodeName", desc.aimNodeName, kString);
    actor.Optional("aimNodeHeight", desc.aimNodeHeight, kFloat);
    actor.Optional("hasSceneNode", desc.hasSceneNode, kBool);
    actor.Optional("hasAimNode", desc.hasAimNode, kBool);
    actor.Optional("hasAimEntry", desc.hasAimEntry, kBool);
    actor.Optional("nullFirstLink", desc.nullAimLink, kBool);
    actor.Optional("nullSecondLink", desc.nullAimLinkNext, kBool);
    actor.Optional("nullNamePointer", desc.nullNameHolder, kBool);
    actor.Optional("inActorList", desc.inActorList, kBool);
    actor.Optional("radius", desc.radius, kPositiveFloat);
    actor.Optional("height", desc.height, kPositiveFloat);
    actor.Finish();
    return desc;
}

// The form id goes to an out parameter, not desc, because a spell without one is given an id only
// after all spells are read.
SpellSetup ReadSpell(Object spell, std::optional<std::uint32_t>& formId) {
    SpellSetup setup;
    setup.name = spell.Get("name").String();
    if (auto field = spell.Find("formId")) {
        formId = static_cast<std::uint32_t>(field->Integer(0xFFFFFFFF));
    }
    sim::SpellDesc& desc = setup.desc;
    spell.Optional("isSpell", desc.isSpell, kBool);
    spell.Optional("registered", desc.registered, kBool);
    spell.Optional("nullFirstLink", desc.nullFirstLink, kBool);
    spell.Optional("nullSecondLink", desc.nullSecondLink, kBool);
    spell.Optional("deliveryByte", desc.requiredByte,
                   [](const Field& f) { return static_cast<std::uint8_t>(f.Integer(0xFF)); });
    spell.Optional("requiredField", desc.requiredField, [](const Field& f) {
        return static_cast<std::uint32_t>(f.Integer(0xFFFFFFFF));
    });
    spell.Finish();
    return setup;
}

const std::map<std::string, EventType>& EventTypes() {
    // Built once, on the first call; the unknown-type message lists these same five names, so both
    // must change together.
    static const std::map<std::string, EventType> types = {
        {"message", EventType::Message},     {"shoot", EventType::Shoot},
        {"cast", EventType::Cast},           {"press", EventType::Press},
        {"companion", EventType::Companion},
    };
    return types;
}

// Names the scenario's events refer to, checked once the whole file is read.
struct References {
    // Names already read; ReadEvent checks spells, casters and companion targets against these,
    // which is why events are read last.
    std::set<std::string> actors;
    std::set<std::string> spells;
    bool companion = false;
};

Event ReadEvent(Object event, const Scenario& scenario, const References& refs) {
    Event e;
    // Both bounds are inclusive: with duration 10, at 0 and at 10 are accepted, -0.5 and 10.5 are
    // not.
    e.at = event.Get("at").Double();
    if (e.at < 0.0) {
        throw ScenarioError(event.Self().Path() + ".at: must not be negative (got " + Number(e.at) +
                            ")");
    }
    if (e.at > scenario.duration) {
        throw ScenarioError(event.Self().Path() + ".at: " + Number(e.at) +
                            " is after the end of the scenario (duration " +
                            Number(scenario.duration) + ")");
    }
    Field typeField = event.Get("type");
    const std::string type = typeField.String();
    const auto found = EventTypes().find(type);
    if (found == EventTypes().end()) {
        typeField.Fail("unknown event type " + Quote(type) +
                       " (expected message, shoot, cast, press or companion)");
    }
    e.type = found->second;
    // Every event starts aimed where the player faces; shots and casts may override it below.
    e.direction = scenario.player.facing;
    // Each case takes only its own keys; a speed on a message event stays untaken and Finish
    // reports timeline[i].speed as unknown.
    switch (e.type) {
    case EventType::Message:
        event.Optional("message", e.message, [](const Field& f) {
            return static_cast<std::uint32_t>(f.Integer(0xFFFFFFFF));
        });
        break;
    case EventType::Shoot:
        e.speed = kDefaultArrowSpeed;
        event.Optional("direction", e.direction, kDirection);
        event.Optional("speed", e.speed, kPositiveFloat);
        break;
    case EventType::Cast: {
        e.speed = kDefaultMissileSpeed;
        Field spell = event.Get("spell");
        e.spell = spell.String();
        if (refs.spells.count(e.spell) == 0) {
            spell.Fail("no spell named " + Quote(e.spell) + " in spells");
        }
        if (auto caster = event.Find("caster")) {
            e.caster = caster->String();
            // "player" is allowed as caster, since no actor may be named so; any other caster must
            // be an actor.
            if (e.caster != "player" && refs.actors.count(e.caster) == 0) {
                caster->Fail("no actor named " + Quote(e.caster));
            }
        }
        event.Optional("direction", e.direction, kDirection);
        event.Optional("speed", e.speed, kPositiveFloat);
        event.Optional("missile", e.missile, kBool);
        break;
    }
    case EventType::Press:
        e.hold = event.Get("hold").Positive();
        break;
    case EventType::Companion: {
        // Taken before the plug-in check, so a missing target is reported as a missing field even
        // without a companion.
        Field target = event.Get("target");
        if (!refs.companion) {
            event.Self().Fail("a companion event needs the companion plug-in: add \"companion\" "
                              "to the scenario");
        }
        e.companionTarget = NameOrNull(target);
        if (e.companionTarget && refs.actors.count(*e.companionTarget) == 0) {
            target.Fail("no actor named " + Quote(*e.companionTarget));
        }
        break;
    }
    }
    event.Finish();
    return e;
}

// Presses are played one at a time: a control can't be pressed again while it is held.
void CheckPresses(const std::vector<Event>& timeline) {
    // Expects the timeline sorted by at; held is the last press seen, and the pointer stays valid
    // because the vector is not changed while looping.
    const Event* held = nullptr;
    for (const Event& event : timeline) {
        if (event.type != EventType::Press) {
            continue;
        }
        // A press at 1.0 held 2.0 lasts until 3.0, so a press at 2.5 fails and one at 3.0 passes.
        // The message uses source, the file index, not the sorted place.
        if (held != nullptr && event.at < held->at + held->hold) {
            throw ScenarioError("timeline[" + std::to_string(event.source) +
                                "].at: the control is still held by timeline[" +
                                std::to_string(held->source) + "] until " +
                                Number(held->at + held->hold) + " s");
        }
        held = &event;
    }
}

Scenario ReadScenario(const json& document, const std::string& fallbackName) {
    Object root(Field(document, ""));
    Scenario scenario;
    // The fallback name stands unless the JSON gives one.
    scenario.name = fallbackName;
    root.Optional("name", scenario.name, kString);
    root.Optional("description", scenario.description, kString);
    scenario.duration = root.Get("duration").Positive();
    // timeStep keeps the Scenario default when absent. Example: 10 s at 0.000001 s is 1e7 updates,
    // above the limit, and is refused.
    root.Optional("timeStep", scenario.timeStep, [](const Field& f) { return f.Positive(); });
    if (scenario.duration / scenario.timeStep > kMaxUpdates) {
        throw ScenarioError("timeStep: " + Number(scenario.timeStep) + " s over " +
                            Number(scenario.duration) + " s makes more than " +
                            Number(kMaxUpdates) + " updates");
    }
    if (auto player = root.Find("player")) {
        scenario.player = ReadPlayer(Object(*player));
    }

    References refs;
    if (auto actors = root.Find("actors")) {
        for (const Field& item : actors->Items()) {
            sim::ActorDesc desc = ReadActor(Object(item));
            // An empty name or "player" is refused, since "player" names the player as a caster.
            if (desc.name.empty() || desc.name == "player") {
                throw ScenarioError(item.Path() + ".name: " + Quote(desc.name) +
                                    " is not an actor's name (\"player\" is taken by the player)");
            }
            if (!refs.actors.insert(desc.name).second) {
                throw ScenarioError(item.Path() + ".name: a second actor named " +
                                    Quote(desc.name));
            }
            scenario.actors.push_back(std::move(desc));
        }
    }
    if (auto handles = root.Find("unresolvedHandles")) {
        for (const Field& item : handles->Items()) {
            scenario.unresolvedHandles.push_back(
                static_cast<std::uint32_t>(item.Integer(0xFFFFFFFF)));
        }
    }

    if (auto spells = root.Find("spells")) {
        std::vector<std::optional<std::uint32_t>> ids;
        for (const Field& item : spells->Items()) {
            std::optional<std::uint32_t> formId;
            SpellSetup spell = ReadSpell(Object(item), formId);
            if (!refs.spells.insert(spell.name).second) {
                throw ScenarioError(item.Path() + ".name: a second spell named " +
                                    Quote(spell.name));
            }
            ids.push_back(formId);
            scenario.spells.push_back(std::move(spell));
        }
        // Spells without a form id get one that no other spell of the file uses.
        std::set<std::uint32_t> used;
        // First pass: explicit ids must differ; the error names the later of two spells sharing
        // one.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] && !used.insert(*ids[i]).second) {
                throw ScenarioError("spells[" + std::to_string(i) +
                                    "].formId: another spell has the same form id");
            }
        }
        // Second pass: each spell without an id takes the lowest free value from this start, in
        // file order: ids [0x00012FCD, none, none] give 0x00012FCE and 0x00012FCF.
        std::uint32_t next = 0x00012FCD;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (!ids[i]) {
                while (used.count(next) != 0) {
                    ++next;
                }
                ids[i] = next;
                used.insert(next);
            }
            scenario.spells[i].desc.formId = *ids[i];
        }
    }

    // "companion": null counts as no companion, yet Find has already marked the key taken, so
    // Finish accepts it.
    if (auto companion = root.Find("companion"); companion && !companion->Value().is_null()) {
        Object object(*companion);
        CompanionSetup setup;
        if (auto target = object.Find("target")) {
            setup.target = NameOrNull(*target);
            if (setup.target && refs.actors.count(*setup.target) == 0) {
                target->Fail("no actor named " + Quote(*setup.target));
            }
        }
        object.Finish();
        scenario.companion = setup;
        // Enables companion events, so it must be set before the timeline is read.
        refs.companion = true;
    }

    const std::vector<Field> events = root.Get("timeline").Items();
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event event = ReadEvent(Object(events[i]), scenario, refs);
        // source keeps the file index for messages after sorting; ReadEvent does not set it.
        event.source = i;
        scenario.timeline.push_back(std::move(event));
    }
    // Stable, so events at one time keep their file order.
    std::stable_sort(scenario.timeline.begin(), scenario.timeline.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    CheckPresses(scenario.timeline);
    // Last, so an unknown top-level key is reported only once everything else has passed.
    root.Finish();
    return scenario;
}

// nlohmann's messages begin with "[json.exception.parse_error.101] "; the reader needs the rest.
std::string WithoutExceptionTag(const std::string& what) {
    // Returns the text after the first "] " when the message starts with a bracket, and the
    // message unchanged otherwise.
    if (!what.empty() && what.front() == '[') {
        const auto end = what.find("] ");
        if (end != std::string::npos) {
            return what.substr(end + 2);
        }
    }
    return what;
}

} // namespace

Scenario ParseScenario(std::string_view text, const std::string& fallbackName) {
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) {
        // Syntax errors, and numbers too large for a double.
        throw ScenarioError("invalid JSON: " + WithoutExceptionTag(error.what()));
    }
    return ReadScenario(document, fallbackName);
}

Scenario LoadScenarioFile(const std::string& path) {
    std::error_code code;
    // The error_code form returns false for a path that does not exist instead of throwing,
    // leaving the open below to report it.
    if (std::filesystem::is_directory(path, code)) {
        throw ScenarioError("cannot read " + path + ": it is a directory");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        // The reason comes from errno as the failed open left it.
        throw ScenarioError("cannot read " + path + ": " + std::strerror(errno));
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        throw ScenarioError("cannot read " + path + ": read error");
    }
    try {
        // The fallback name is the file name without folder or extension: maps/wolf.json gives
        // wolf. Parse errors get the path in front; the messages above already hold it and are
        // outside this try.
        return ParseScenario(text.str(), std::filesystem::path(path).stem().string());
    } catch (const ScenarioError& error) {
        throw ScenarioError(path + ": " + error.what());
    }
}

} // namespace sandbox
