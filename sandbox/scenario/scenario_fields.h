#pragma once
// Every field a scenario may hold, object by object: its name, what it takes (type, bounds, unit),
// its default, a line that says what it is, and an old name still read. One table, and everything
// that knows the fields reads it: the reader takes a field only through it (json_field.h) and
// refuses every other, applies its defaults, and names what an object may hold when a field is
// unknown; the schema (scenario_schema.h) is written from it.
//
// What no table of fields can say (an event at most at the scenario's duration, names that are
// unique, names that events refer to, presses that do not overlap, the scenario's size) the
// sections check (scenario_sections.h), and the schema says in words.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "sandbox/scenario/scenario.h"

namespace sandbox {

class JsonField;
struct ObjectTable;

enum class ValueKind : std::uint8_t {
    Text,         // a string
    Name,         // a string that shows a character
    NameOrNull,   // a name, or null
    Flag,         // true or false
    Number,       // a number from `least` to `limit`
    Positive,     // a number greater than 0, at most `limit`
    Whole,        // a whole number from 0 to `limit`, or a hexadecimal string such as "0x3E"
    Coordinates,  // [x, y, z], each from -limit to limit
    Direction,    // coordinates that give a direction: not [0, 0, 0], and long enough
    Object,       // an object of `object`'s fields
    ObjectOrNull, // such an object, or null
    Objects,      // an array of such objects
    WholeNumbers, // an array of whole numbers
    EventType,    // the name of one of the object's variants
};

struct FieldRow {
    std::string_view name;
    ValueKind kind;
    std::string_view description; // one line, for the schema and the messages
    double limit = 0.0;
    double least = 0.0;
    std::string_view unit = {}; // "s", "units", "units/s"; empty for what has none
    bool required = false;
    // The value an absent field takes, as JSON, which the reader reads as if it were given.
    // Empty: no such value (the default is in words, or there is none).
    std::string_view defaultValue = {};
    std::string_view defaultWords = {};  // the default where it is not a value: "the file's name"
    std::string_view oldName = {};       // the field's name before this version, still read
    const ObjectTable* object = nullptr; // Object, ObjectOrNull, Objects
    std::size_t maxItems = 0;            // Objects: at most this many; 0: no bound
    // Stores the field's value, read as the table says, into the object being built. Null for a
    // field that its section reads itself.
    void (*keep)(const JsonField& field, void* owner) = nullptr;
};

// One kind of an object that comes in kinds, chosen by its EventType field: a timeline event.
struct ObjectVariant {
    std::string_view name; // the EventType field's value: "shoot"
    EventType type;
    const ObjectTable* fields;
};

struct ObjectTable {
    std::string_view key;  // names it in the schema's words: "actor"
    std::string_view noun; // in a message: "an actor"
    std::span<const FieldRow> fields;
    std::span<const ObjectVariant> variants; // the fields of each kind, besides `fields`
};

// The scenario itself, the root of the table.
const ObjectTable& ScenarioObject();

// Every object of the table, the root first; variants after the object they belong to.
std::span<const ObjectTable* const> AllObjects();

// The field named `name` (or, with `orOldName`, whose old name it is) of `object`, or null.
const FieldRow* FieldOf(const ObjectTable& object, std::string_view name, bool orOldName = true);

} // namespace sandbox
