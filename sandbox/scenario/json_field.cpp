/*
 * Reads values of a parsed JSON document by a table of fields, and turns every wrong value into a
 * ScenarioError placed at the byte where the value or its key starts. A JsonField links to the
 * field it belongs to, up to the root, and Path and Offset walk that chain only when a message
 * needs them; Offset turns it into member or item indices for JsonDocument::OffsetOf. A JsonObject
 * holds one object with its table and any variant's table. Find and Get mark members as taken and
 * rows as asked, ReadInto goes through every row that has a keep function, and Finish, called
 * after all of these, refuses any member left untaken and any row never asked for.
 */
#include "sandbox/scenario/json_field.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/scenario/near_names.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {
namespace {

// The default value of a row, read once as a document of its own.
const JsonDocument& DefaultOf(const FieldRow& row) {
    // Built on first use from every table's rows and kept for the program's life, so a JsonField
    // made from a default never points into a document that is gone; a default that is not valid
    // JSON throws from that first call.
    static const auto defaults = [] {
        std::map<const FieldRow*, std::unique_ptr<JsonDocument>> documents;
        for (const ObjectTable* object : AllObjects()) {
            for (const FieldRow& field : object->fields) {
                if (!field.defaultValue.empty()) {
                    documents.emplace(&field, std::make_unique<JsonDocument>(field.defaultValue));
                }
            }
        }
        return documents;
    }();
    // at() throws for a row with an empty default; ReadInto asks only for rows whose default is
    // non-empty.
    return *defaults.at(&row);
}

// What to say of a member that no row of `tables` takes: which other object it is a field of, else
// the one row it is most likely a slip for, else what the object holds.
std::string UnknownFieldHelp(std::string_view key, const std::vector<const ObjectTable*>& tables) {
    const std::string_view self = tables.back()->noun; // an event is named by its type
    std::vector<std::string_view> owners;
    // First choice: the key belongs to another object's table, which points to the object it was
    // meant for.
    for (const ObjectTable* object : AllObjects()) {
        if (std::find(tables.begin(), tables.end(), object) == tables.end() &&
            FieldOf(*object, key) != nullptr) {
            owners.push_back(object->noun);
        }
    }
    if (!owners.empty()) {
        return "; " + Excerpt(key) + " is a field of " + Joined(owners) + ", not of " +
               std::string(self);
    }
    std::vector<std::string_view> names; // every row's name, and its old name
    std::vector<std::string_view> fields;
    for (const ObjectTable* table : tables) {
        for (const FieldRow& row : table->fields) {
            names.push_back(row.name);
            fields.push_back(row.name);
            if (!row.oldName.empty()) {
                names.push_back(row.oldName);
            }
        }
    }
    // Old names are searched too, so a slip for an old name still matches, but the suggestion is
    // always the current name of the row that holds it.
    if (const auto near = OnlyNearName(key, names)) {
        for (const ObjectTable* table : tables) {
            if (const FieldRow* row = FieldOf(*table, *near)) {
                return DidYouMean(row->name);
            }
        }
    }
    // Last resort: the current names of every table, with no old names.
    return "; " + std::string(self) + " holds " + Joined(fields);
}

} // namespace

// Built from the root down: the root adds nothing, an item adds `[index]`, and a member or missing
// field adds its excerpted key, after a dot unless it sits directly under the root, giving
// `actors[1].name`.
std::string JsonField::Path() const {
    if (parent_ == nullptr) {
        return {};
    }
    std::string path = parent_->Path();
    if (place_ == Place::Item) {
        return path + "[" + std::to_string(index_) + "]";
    }
    return (path.empty() ? path : path + ".") + Excerpt(key_);
}

// The steps are the index of each level, gathered from the leaf up and then reversed:
// `actors[1].name`, with actors as member 0 and name as member 2, gives {0, 1, 2}. Only the root
// holds document_, and the loop ends on it.
std::size_t JsonField::Offset(bool key) const {
    // The place of a missing field is its object's.
    const JsonField* field = place_ == Place::Missing ? parent_ : this;
    // Only a member has a key; for an item or the root the value's own place is used.
    key = key && field->place_ == Place::Member;
    std::vector<std::uint32_t> steps;
    for (; field->parent_ != nullptr; field = field->parent_) {
        steps.push_back(static_cast<std::uint32_t>(field->index_));
    }
    std::reverse(steps.begin(), steps.end());
    return field->document_->OffsetOf(steps, key);
}

void JsonField::Fail(const std::string& what) const {
    const std::string path = Path();
    // The root's path is empty, so the message says `top level` instead.
    throw ScenarioError((path.empty() ? std::string("top level") : path) + ": " + what,
                        Offset(false));
}

void JsonField::FailAtKey(const std::string& what) const {
    throw ScenarioError(Path() + ": " + what, Offset(true));
}

void JsonField::Note(const std::string& what) const {
    if (notes_ != nullptr) {
        // Notes are dropped when the root was given no list.
        notes_->push_back(Path() + " " + what);
    }
}

const FieldRow& JsonField::Row() const {
    if (row_ == nullptr) {
        // A logic_error and not a ScenarioError, because this is a reader asking wrongly, not a
        // bad scenario.
        throw std::logic_error("a typed read of " + Path() + ", which has no row in the table");
    }
    return *row_;
}

std::string JsonField::String() const {
    if (!value_.IsString()) {
        Fail("expected a string");
    }
    return std::string(value_.String());
}

std::string JsonField::Name() const {
    std::string name = String();
    if (IsBlank(name)) {
        Fail("a name needs a character that shows, not only blanks (got " + InQuotes(name) + ")");
    }
    return name;
}

std::optional<std::string> JsonField::NameOrNull() const {
    if (value_.IsNull()) {
        return std::nullopt;
    }
    return Name();
}

bool JsonField::Bool() const {
    if (!value_.IsBool()) {
        Fail("expected true or false");
    }
    return value_.Bool();
}

double JsonField::Number() const {
    if (!value_.IsNumber()) {
        Fail("expected a number");
    }
    return value_.Number(); // finite: the reader refuses what a double can't hold
}

double JsonField::Within(double min, double max) const {
    const double number = Number();
    // Negated so that a NaN fails as well as a number outside the bounds.
    if (!(number >= min && number <= max)) {
        Fail(Short(number) + " is out of range (from " + Short(min) + " to " + Short(max) + ")");
    }
    return number;
}

double JsonField::Positive(double max) const {
    const double number = Number();
    // Zero and negatives fail here, with a message of their own before the upper bound is checked.
    if (!(number > 0.0)) {
        Fail("must be greater than 0 (got " + Short(number) + ")");
    }
    if (number > max) {
        Fail(Short(number) + " is out of range (at most " + Short(max) + ")");
    }
    return number;
}

std::uint64_t JsonField::Integer(std::uint64_t max) const {
    const std::string expected = "expected a whole number from 0 to " + std::to_string(max) +
                                 " (or a string such as \"0x3E\")";
    std::uint64_t number = 0;
    // Three forms are taken: a whole number kept exactly, any other number whose value is whole
    // (62.0 or 6.2e1 give 62), and a hexadecimal string ("0x3E" gives 62).
    if (value_.IsWholeNumber()) {
        number = value_.WholeNumber();
    } else if (value_.IsNumber()) {
        const double real = value_.Number();
        if (!(real >= 0.0 && real <= static_cast<double>(max) && std::floor(real) == real)) {
            Fail(expected);
        }
        number = static_cast<std::uint64_t>(real);
    } else if (value_.IsString()) {
        const std::string_view text = value_.String();
        // At most 18 characters: "0x" and 16 digits, which is at most 64 bits.
        const bool hex = text.size() > 2 && text.size() <= 18 && text[0] == '0' &&
                         (text[1] == 'x' || text[1] == 'X') &&
                         std::all_of(text.begin() + 2, text.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                         });
        if (!hex) {
            Fail(expected);
        }
        std::from_chars(text.data() + 2, text.data() + text.size(), number, 16);
    } else {
        Fail(expected);
    }
    // Checked once more for every form, since the whole-number and hexadecimal forms are not
    // bounded above.
    if (number > max) {
        Fail(expected);
    }
    return number;
}

sim::Vec3 JsonField::Vector(double limit) const {
    const auto items = value_.Items();
    // Items() is empty for a value that is not an array, so the size test alone also refuses one
    // that is not.
    if (!value_.IsArray() || items.size() != 3 ||
        !std::all_of(items.begin(), items.end(),
                     [](const JsonValue& item) { return item.IsNumber(); })) {
        Fail("expected an array of 3 numbers");
    }
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        // Each coordinate is read as an item field, so an out-of-range one is named by its own
        // path, such as `position[2]`.
        xyz[i] = static_cast<float>(JsonField(*this, i).Within(-limit, limit));
    }
    return {xyz[0], xyz[1], xyz[2]};
}

sim::Vec3 JsonField::Direction(double limit) const {
    const sim::Vec3 v = Vector(limit);
    // Worked out in double from the float coordinates.
    const double length =
        std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                  static_cast<double>(v.z) * v.z);
    if (length == 0.0) {
        // A zero vector gets its own message before the general length check.
        Fail("a direction must not be [0, 0, 0]");
    }
    if (length < kMinDirectionLength) {
        Fail("a direction must be at least " + Short(kMinDirectionLength) + " long (got " +
             Short(length) + ")");
    }
    return v;
}

std::vector<JsonField> JsonField::Items() const {
    if (!value_.IsArray()) {
        Fail("expected an array");
    }
    // Each item's parent is this field, so the returned fields must not outlive it.
    std::vector<JsonField> items;
    items.reserve(value_.Items().size());
    for (std::size_t i = 0; i < value_.Items().size(); ++i) {
        items.emplace_back(*this, i);
    }
    return items;
}

JsonField JsonField::Member(std::string_view key) const {
    const auto members = value_.Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].key == key) {
            // The field has no row: it is only for blaming the member at its place.
            return JsonField(*this, i, members[i].key, nullptr);
        }
    }
    throw std::logic_error("no member " + std::string(key) + " to blame in " + Path());
}

JsonObject::JsonObject(const JsonField& field)
    : JsonObject(field, [&field]() -> const ObjectTable& {
          if (field.RowIfAny() == nullptr || field.RowIfAny()->object == nullptr) {
              throw std::logic_error("no object in the table for " + field.Path());
          }
          return *field.RowIfAny()->object;
      }()) {}

JsonObject::JsonObject(const JsonField& field, const ObjectTable& table)
    : field_(field), tables_{&table} {
    if (!field.Value().IsObject()) {
        field.Fail("expected an object");
    }
    const std::size_t members = field.Value().Members().size();
    // Up to 64 members are marked in the bitset; above that, manyTaken_ is sized to the members,
    // and its being non-empty says which one is in use.
    if (members > fewTaken_.size()) {
        manyTaken_.resize(members);
    }
}

void JsonObject::AddVariant(const ObjectTable& variant) {
    tables_.push_back(&variant);
}

const FieldRow* JsonObject::Row(std::string_view key, bool orOldName) const {
    for (const ObjectTable* table : tables_) {
        if (const FieldRow* row = FieldOf(*table, key, orOldName)) {
            return row;
        }
    }
    return nullptr;
}

std::optional<JsonField> JsonObject::Take(std::string_view key, const FieldRow& row) {
    const auto members = field_.Value().Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Keys are unique in an object, so the first match is the only one.
        if (members[i].key == key) {
            if (manyTaken_.empty()) {
                fewTaken_.set(i);
            } else {
                manyTaken_[i] = true;
            }
            return JsonField(field_, i, members[i].key, &row);
        }
    }
    return std::nullopt;
}

std::optional<JsonField> JsonObject::Find(std::string_view key) {
    // Only current names are looked up here, so asking by an old name counts as the reader's
    // mistake.
    const FieldRow* row = Row(key, false);
    if (row == nullptr) {
        throw std::logic_error("the reader asks for " + std::string(key) + ", which " +
                               std::string(tables_.front()->noun) + " has no row for");
    }
    return Find(*row);
}

std::optional<JsonField> JsonObject::Find(const FieldRow& row) {
    std::size_t index = 0;
    for (const ObjectTable* table : tables_) {
        // The bit is the row's place across the tables laid end to end: with 5 rows in the
        // object's table, the variant's third row (index 2) sets bit 7.
        if (&row >= table->fields.data() && &row < table->fields.data() + table->fields.size()) {
            asked_.set(index + static_cast<std::size_t>(&row - table->fields.data()));
        }
        index += table->fields.size();
    }
    std::optional<JsonField> field = Take(row.name, row);
    if (row.oldName.empty()) {
        return field;
    }
    std::optional<JsonField> old = Take(row.oldName, row);
    if (!old) {
        return field;
    }
    const std::string name(row.name);
    // Both names given: the error stands at the old name's key and names both.
    if (field) {
        old->FailAtKey("the old name of " + name + ", which is given too: keep only " + name);
    }
    old->Note("is now " + name + "; the old name is read until the next version");
    return old;
}

JsonField JsonObject::Get(std::string_view key) {
    if (auto field = Find(key)) {
        return *field;
    }
    // The missing field takes the object's place in the text, and its path ends with the key.
    JsonField::Missing(field_, key).Fail("required field is missing");
}

void JsonObject::ReadInto(void* owner) {
    for (const ObjectTable* table : tables_) {
        for (const FieldRow& row : table->fields) {
            if (row.keep == nullptr) {
                continue;
            }
            // A required row goes through Get, so a missing one is an error; an optional one
            // absent and without a default leaves the owner as it was.
            if (const auto field = row.required ? Get(row.name) : Find(row)) {
                row.keep(*field, owner);
            } else if (!row.defaultValue.empty()) {
                // The default is read as the root of its own document, with this row's type and
                // bounds.
                row.keep(JsonField(DefaultOf(row), &row), owner);
            }
        }
    }
}

void JsonObject::Finish() const {
    const auto members = field_.Value().Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members are checked in document order, so the first untaken one is the one reported.
        if (!(manyTaken_.empty() ? fewTaken_.test(i) : manyTaken_[i])) {
            JsonField(field_, i, members[i].key, nullptr)
                .FailAtKey("unknown field" + UnknownFieldHelp(members[i].key, tables_));
        }
    }
    // Every row of every table, the variant's too, must have been asked for, so AddVariant and the
    // variant's reads come before Finish.
    std::size_t index = 0;
    for (const ObjectTable* table : tables_) {
        for (const FieldRow& row : table->fields) {
            if (!asked_.test(index++)) {
                throw std::logic_error("the reader never asks for " + std::string(row.name) +
                                       " of " + std::string(table->noun));
            }
        }
    }
}

} // namespace sandbox
