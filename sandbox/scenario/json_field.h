#pragma once
// Typed reads of a parsed JSON document. Each value is read with its path in the document, and
// every problem is a ScenarioError that names the path, what was expected and, for numbers, the
// bound that was broken: `timeline[3].speed: 1e+39 is out of range (at most 1e+06)`.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/game.h"

namespace sandbox {

// A string as a message quotes it: "wolf".
std::string Quote(const std::string& text);

class Field {
public:
    Field(const nlohmann::json& value, std::string path) : value_(value), path_(std::move(path)) {}

    const nlohmann::json& Value() const { return value_; }
    const std::string& Path() const { return path_; }

    [[noreturn]] void Fail(const std::string& what) const;

    std::string String() const;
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
    std::vector<Field> Items() const;

private:
    const nlohmann::json& value_;
    std::string path_;
};

// A JSON object whose fields are taken one by one; Finish() refuses the ones nobody took, so that
// a misspelt field is an error and not a silent default.
class Object {
public:
    explicit Object(const Field& field);

    bool Has(const std::string& key) const { return field_.Value().contains(key); }
    Field Get(const std::string& key); // a missing field is an error
    std::optional<Field> Find(const std::string& key);

    template <class T, class Read>
    void Optional(const std::string& key, T& target, Read read) {
        if (auto field = Find(key)) {
            target = read(*field);
        }
    }

    void Finish() const;
    const Field& Self() const { return field_; }

private:
    std::string PathOf(const std::string& key) const;

    Field field_;
    std::set<std::string> taken_;
};

} // namespace sandbox
