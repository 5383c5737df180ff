#include "sandbox/scenario/json_field.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {

std::string JsonField::Path() const {
    if (parent_ == nullptr) {
        return {};
    }
    std::string path = parent_->Path();
    if (isItem_) {
        return path + "[" + std::to_string(index_) + "]";
    }
    return (path.empty() ? path : path + ".") + Excerpt(key_);
}

void JsonField::Fail(const std::string& what) const {
    const std::string path = Path();
    throw ScenarioError((path.empty() ? std::string("top level") : path) + ": " + what);
}

void JsonField::Note(const std::string& what) const {
    if (notes_ != nullptr) {
        notes_->push_back(Path() + " " + what);
    }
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

std::optional<std::string> JsonField::StringOrNull() const {
    if (value_.IsNull()) {
        return std::nullopt;
    }
    return String();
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
    if (!(number >= min && number <= max)) {
        Fail(Short(number) + " is out of range (from " + Short(min) + " to " + Short(max) + ")");
    }
    return number;
}

double JsonField::Positive(double max) const {
    const double number = Number();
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
    if (number > max) {
        Fail(expected);
    }
    return number;
}

sim::Vec3 JsonField::Vector(double limit) const {
    const auto items = value_.Items();
    if (!value_.IsArray() || items.size() != 3 ||
        !std::all_of(items.begin(), items.end(),
                     [](const JsonValue& item) { return item.IsNumber(); })) {
        Fail("expected an array of 3 numbers");
    }
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        xyz[i] = static_cast<float>(JsonField(items[i], *this, i).Within(-limit, limit));
    }
    return {xyz[0], xyz[1], xyz[2]};
}

sim::Vec3 JsonField::Direction(double limit) const {
    const sim::Vec3 v = Vector(limit);
    const double length =
        std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                  static_cast<double>(v.z) * v.z);
    if (length == 0.0) {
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
    std::vector<JsonField> items;
    items.reserve(value_.Items().size());
    for (std::size_t i = 0; i < value_.Items().size(); ++i) {
        items.emplace_back(value_.Items()[i], *this, i);
    }
    return items;
}

JsonObject::JsonObject(const JsonField& field) : field_(field) {
    if (!field.Value().IsObject()) {
        field.Fail("expected an object");
    }
    const std::size_t members = field.Value().Members().size();
    if (members > fewTaken_.size()) {
        manyTaken_.resize(members);
    }
}

void JsonObject::Take(std::size_t member) {
    if (manyTaken_.empty()) {
        fewTaken_.set(member);
    } else {
        manyTaken_[member] = true;
    }
}

bool JsonObject::Taken(std::size_t member) const {
    return manyTaken_.empty() ? fewTaken_.test(member) : manyTaken_[member];
}

JsonField JsonObject::Get(std::string_view key) {
    if (auto field = Find(key)) {
        return *field;
    }
    JsonField(field_.Value(), field_, key).Fail("required field is missing");
}

std::optional<JsonField> JsonObject::Find(std::string_view key) {
    const auto members = field_.Value().Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].key == key) {
            Take(i);
            return JsonField(members[i].value, field_, members[i].key);
        }
    }
    return std::nullopt;
}

std::optional<JsonField> JsonObject::FindRenamed(std::string_view key, std::string_view oldKey) {
    if (!Has(oldKey)) {
        return Find(key);
    }
    JsonField old = Get(oldKey);
    const std::string name(key);
    if (Has(key)) {
        old.Fail("the old name of " + name + ", which is given too: keep only " + name);
    }
    old.Note("is now " + name + "; the old name is read until the next version");
    return old;
}

void JsonObject::Finish() const {
    const auto members = field_.Value().Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (!Taken(i)) {
            JsonField(members[i].value, field_, members[i].key).Fail("unknown field");
        }
    }
}

} // namespace sandbox
