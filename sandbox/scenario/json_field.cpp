#include "sandbox/scenario/json_field.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "sandbox/common/text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"

namespace sandbox {

using nlohmann::json;

std::string Quote(const std::string& text) {
    return json(text).dump();
}

void Field::Fail(const std::string& what) const {
    throw ScenarioError((path_.empty() ? std::string("top level") : path_) + ": " + what);
}

std::string Field::String() const {
    if (!value_.is_string()) {
        Fail("expected a string");
    }
    return value_.get<std::string>();
}

std::optional<std::string> Field::StringOrNull() const {
    if (value_.is_null()) {
        return std::nullopt;
    }
    return String();
}

bool Field::Bool() const {
    if (!value_.is_boolean()) {
        Fail("expected true or false");
    }
    return value_.get<bool>();
}

double Field::Number() const {
    if (!value_.is_number()) {
        Fail("expected a number");
    }
    const double number = value_.get<double>();
    if (!std::isfinite(number)) {
        Fail("expected a finite number");
    }
    return number;
}

double Field::Within(double min, double max) const {
    const double number = Number();
    if (!(number >= min && number <= max)) {
        Fail(Short(number) + " is out of range (from " + Short(min) + " to " + Short(max) + ")");
    }
    return number;
}

double Field::Positive(double max) const {
    const double number = Number();
    if (!(number > 0.0)) {
        Fail("must be greater than 0 (got " + Short(number) + ")");
    }
    if (number > max) {
        Fail(Short(number) + " is out of range (at most " + Short(max) + ")");
    }
    return number;
}

std::uint64_t Field::Integer(std::uint64_t max) const {
    const std::string expected = "expected a whole number from 0 to " + std::to_string(max) +
                                 " (or a string such as \"0x3E\")";
    std::uint64_t number = 0;
    if (value_.is_number_unsigned()) {
        number = value_.get<std::uint64_t>();
    } else if (value_.is_number_integer()) {
        Fail(expected); // negative
    } else if (value_.is_number_float()) {
        const double real = value_.get<double>();
        if (!(real >= 0.0 && real <= static_cast<double>(max) && std::floor(real) == real)) {
            Fail(expected);
        }
        number = static_cast<std::uint64_t>(real);
    } else if (value_.is_string()) {
        const std::string text = value_.get<std::string>();
        const bool hex = text.size() > 2 && text.size() <= 18 && text[0] == '0' &&
                         (text[1] == 'x' || text[1] == 'X') &&
                         std::all_of(text.begin() + 2, text.end(), [](char c) {
                             return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                         });
        if (!hex) {
            Fail(expected);
        }
        number = std::stoull(text.substr(2), nullptr, 16);
    } else {
        Fail(expected);
    }
    if (number > max) {
        Fail(expected);
    }
    return number;
}

sim::Vec3 Field::Vector(double limit) const {
    if (!value_.is_array() || value_.size() != 3 ||
        !std::all_of(value_.begin(), value_.end(),
                     [](const json& item) { return item.is_number(); })) {
        Fail("expected an array of 3 numbers");
    }
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        xyz[i] = static_cast<float>(
            Field(value_[i], path_ + "[" + std::to_string(i) + "]").Within(-limit, limit));
    }
    return {xyz[0], xyz[1], xyz[2]};
}

sim::Vec3 Field::Direction(double limit) const {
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

std::vector<Field> Field::Items() const {
    if (!value_.is_array()) {
        Fail("expected an array");
    }
    std::vector<Field> items;
    items.reserve(value_.size());
    for (std::size_t i = 0; i < value_.size(); ++i) {
        items.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]");
    }
    return items;
}

Object::Object(const Field& field) : field_(field) {
    if (!field.Value().is_object()) {
        field.Fail("expected an object");
    }
}

Field Object::Get(const std::string& key) {
    if (!Has(key)) {
        throw ScenarioError(PathOf(key) + ": required field is missing");
    }
    taken_.insert(key);
    return Field(field_.Value()[key], PathOf(key));
}

std::optional<Field> Object::Find(const std::string& key) {
    if (!Has(key)) {
        return std::nullopt;
    }
    return Get(key);
}

void Object::Finish() const {
    for (const auto& [key, value] : field_.Value().items()) {
        if (taken_.count(key) == 0) {
            throw ScenarioError(PathOf(key) + ": unknown field");
        }
    }
}

std::string Object::PathOf(const std::string& key) const {
    return field_.Path().empty() ? key : field_.Path() + "." + key;
}

} // namespace sandbox
