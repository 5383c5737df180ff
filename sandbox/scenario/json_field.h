#pragma once
// Typed reads of a parsed JSON document. Each value is read with its path in the document, and
// every problem is a ScenarioError that names the path, what was expected and, for numbers, the
// bound that was broken: `timeline[3].speed: 1e+39 is out of range (at most 1e+06)`. The path is
// put together only for a message: a field knows the field it belongs to and its key or index.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/common/json_writer.h"
#include "sandbox/scenario/json_document.h"
#include "sim/game.h"

namespace sandbox {

class JsonField {
public:
    // The document's root, whose path is "top level". The notes of every field below it go to
    // `notes`, if given.
    explicit JsonField(const JsonValue& value, std::vector<std::string>* notes = nullptr)
        : value_(value), notes_(notes) {}
    // A member of `parent`, or an item of it.
    JsonField(const JsonValue& value, const JsonField& parent, std::string_view key)
        : value_(value), parent_(&parent), notes_(parent.notes_), key_(key) {}
    JsonField(const JsonValue& value, const JsonField& parent, std::size_t index)
        : value_(value), parent_(&parent), notes_(parent.notes_), index_(index), isItem_(true) {}

    const JsonValue& Value() const { return value_; }
    std::string Path() const; // `actors[1].name`; empty for the root

    [[noreturn]] void Fail(const std::string& what) const;
    // Something to tell about the field that is no error: `actors[2].eligible1 <what>`.
    void Note(const std::string& what) const;

    std::string String() const;
    // A string that names something: it must show a character (IsBlank).
    std::string Name() const;
    std::optional<std::string> StringOrNull() const;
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

private:
    const JsonValue& value_;
    const JsonField* parent_ = nullptr;
    std::vector<std::string>* notes_ = nullptr;
    std::string_view key_;
    std::size_t index_ = 0;
    bool isItem_ = false;
};

// A JSON object whose fields are taken one by one; Finish() refuses the ones nobody took, so that
// a misspelt field is an error and not a silent default. The fields it hands out belong to it.
class JsonObject {
public:
    explicit JsonObject(const JsonField& field);

    bool Has(std::string_view key) const { return field_.Value().Find(key) != nullptr; }
    JsonField Get(std::string_view key); // a missing field is an error
    std::optional<JsonField> Find(std::string_view key);
    std::optional<JsonField> FindRenamed(std::string_view key, std::string_view oldKey);

    template <class T, class Read>
    void Optional(std::string_view key, T& target, Read read) {
        if (auto field = Find(key)) {
            target = read(*field);
        }
    }
    // An optional field whose name changed: `oldKey` is read too, with a note, until the next
    // version. Both names in one object are an error that names both.
    template <class T, class Read>
    void Renamed(std::string_view key, std::string_view oldKey, T& target, Read read) {
        if (auto field = FindRenamed(key, oldKey)) {
            target = read(*field);
        }
    }

    void Finish() const;
    const JsonField& Self() const { return field_; }

private:
    void Take(std::size_t member);
    bool Taken(std::size_t member) const;

    JsonField field_;
    // Which members were taken, by member: most objects have few.
    std::bitset<64> fewTaken_;
    std::vector<bool> manyTaken_;
};

} // namespace sandbox
