#pragma once
// Typed reads of a parsed JSON document, by the table of fields (scenario_fields.h). Each value is
// read with its path in the document and its row of the table, and every problem is a
// ScenarioError that names the path, what was expected and, for numbers, the bound that was
// broken: `timeline[3].speed: 1e+39 is out of range (at most 1e+06)`, at the place of the value in
// the text. The path and the place are worked out only for a message: a field knows the field it
// belongs to and its key or index.

#include <bitset>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sandbox/scenario/json_document.h"
#include "sandbox/scenario/scenario_fields.h"
#include "sim/game.h"

namespace sandbox {

class JsonField {
public:
    // The root of `document`, read as `row` says (a default value of the table), or an object
    // whose fields the JsonObject that reads it is told. The notes of every field below it go to
    // `notes`, if given.
    explicit JsonField(const JsonDocument& document, const FieldRow* row = nullptr,
                       std::vector<std::string>* notes = nullptr)
        : value_(document.Root()), document_(&document), row_(row), notes_(notes) {}
    // Member `index` of the object `parent`, named `key`; `row` is its row of the table, if any.
    JsonField(const JsonField& parent, std::size_t index, std::string_view key, const FieldRow* row)
        : value_(parent.value_.Members()[index].value), parent_(&parent), row_(row),
          notes_(parent.notes_), key_(key), index_(index), place_(Place::Member) {}
    // Item `index` of the array `parent`, read as the array's row says of its items.
    JsonField(const JsonField& parent, std::size_t index)
        : value_(parent.value_.Items()[index]), parent_(&parent), row_(parent.row_),
          notes_(parent.notes_), index_(index), place_(Place::Item) {}

    // The field `key` that the object `parent` lacks: its place is the object's.
    static JsonField Missing(const JsonField& parent, std::string_view key) {
        return JsonField(parent, key);
    }

    const JsonValue& Value() const { return value_; }
    const FieldRow* RowIfAny() const { return row_; }
    std::string Path() const; // `actors[1].name`; empty for the root

    // An error about the value, at its place in the text.
    [[noreturn]] void Fail(const std::string& what) const;
    // An error about the member's key, at the key's place: an unknown field, a key given twice.
    [[noreturn]] void FailAtKey(const std::string& what) const;
    // Something to tell about the field that is no error: `actors[2].eligible1 <what>`.
    void Note(const std::string& what) const;

    // The value as its row of the table says: the type, and the bounds.
    template <class T>
    T Read() const;

    std::string String() const;
    // A string that names something: it must show a character (IsBlank).
    std::string Name() const;
    std::optional<std::string> NameOrNull() const;
    bool Bool() const;

    // Any finite number.
    double Number() const;
    // A finite number from `min` to `max`.
    double Within(double min, double max) const;
    // A number greater than 0 and at most `max`.
    double Positive(double max) const;
    // A whole number from 0 to `max`, written as a JSON number or as a hexadecimal string such
    // as "0x3E".
    std::uint64_t Integer(std::uint64_t max) const;

    // [x, y, z], each from -limit to limit.
    sim::Vec3 Vector(double limit) const;
    // A vector of such coordinates that is long enough to give a direction.
    sim::Vec3 Direction(double limit) const;

    // Checks that the value is an array and hands out its items with their paths.
    std::vector<JsonField> Items() const;
    // The member `key` of this object, which it holds, to blame.
    JsonField Member(std::string_view key) const;

private:
    enum class Place : std::uint8_t { Root, Member, Item, Missing };
    JsonField(const JsonField& parent, std::string_view missingKey)
        : value_(parent.value_), parent_(&parent), notes_(parent.notes_), key_(missingKey),
          place_(Place::Missing) {}
    const FieldRow& Row() const; // row_, which a typed read needs
    // The byte of the text where the value (or its key) starts.
    std::size_t Offset(bool key) const;

    const JsonValue& value_;
    const JsonField* parent_ = nullptr;
    const JsonDocument* document_ = nullptr; // the root's
    const FieldRow* row_ = nullptr;
    std::vector<std::string>* notes_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    Place place_ = Place::Root;
};

template <class T>
T JsonField::Read() const {
    const FieldRow& row = Row();
    const auto wrong = [&row]() -> T {
        throw std::logic_error("the table reads " + std::string(row.name) + " as another type");
    };
    if constexpr (std::is_same_v<T, bool>) {
        return row.kind == ValueKind::Flag ? Bool() : wrong();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return row.kind == ValueKind::Name   ? Name()
               : row.kind == ValueKind::Text ? String()
                                             : wrong();
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return row.kind == ValueKind::NameOrNull ? NameOrNull() : wrong();
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(row.kind == ValueKind::Number     ? Within(row.least, row.limit)
                              : row.kind == ValueKind::Positive ? Positive(row.limit)
                                                                : wrong());
    } else if constexpr (std::is_integral_v<T>) {
        return row.kind == ValueKind::Whole || row.kind == ValueKind::WholeNumbers
                   ? static_cast<T>(Integer(static_cast<std::uint64_t>(row.limit)))
                   : wrong();
    } else {
        static_assert(std::is_same_v<T, sim::Vec3>);
        return row.kind == ValueKind::Coordinates ? Vector(row.limit)
               : row.kind == ValueKind::Direction ? Direction(row.limit)
                                                  : wrong();
    }
}

// A JSON object whose fields, each a row of its table, are taken one by one; Finish() refuses the
// members nobody took, so that a misspelt field is an error and not a silent default. The fields
// it hands out belong to it.
class JsonObject {
public:
    // `field` as an object of its row's `object`, or of `table`.
    explicit JsonObject(const JsonField& field);
    JsonObject(const JsonField& field, const ObjectTable& table);

    // The field `key`, a row of the table, if the object holds it. A field whose name changed is
    // read by its old name too, with a note, until the next version; both names in one object are
    // an error that names both. Asking for a field that the table lacks is the reader's fault.
    std::optional<JsonField> Find(std::string_view key);
    JsonField Get(std::string_view key); // a missing field is an error

    // Every row of the table that says how to keep its field, into `owner`: the value given, or
    // the row's default.
    template <class Owner>
    void ReadInto(Owner& owner) {
        ReadInto(static_cast<void*>(&owner));
    }

    // The fields of one kind of the object too (an event's type), once it is known.
    void AddVariant(const ObjectTable& variant);

    // Refuses a member that no row took. Every row must have been asked for.
    void Finish() const;
    const JsonField& Self() const { return field_; }

private:
    void ReadInto(void* owner);
    std::optional<JsonField> Find(const FieldRow& row);
    const FieldRow* Row(std::string_view key, bool orOldName) const;
    std::optional<JsonField> Take(std::string_view key, const FieldRow& row);

    JsonField field_;
    std::vector<const ObjectTable*> tables_; // the object's, and its variant's
    std::bitset<64> asked_;                  // by row: the object's rows, then the variant's
    // Which members were taken, by member: most objects have few.
    std::bitset<64> fewTaken_;
    std::vector<bool> manyTaken_;
};

} // namespace sandbox
