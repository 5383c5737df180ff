#pragma once
// A scenario's JSON, read strictly and in one pass: exactly one value and nothing after it but
// white space (a UTF-8 byte order mark before it is passed over), well-formed UTF-8 throughout,
// no NUL byte anywhere, objects and arrays nested at most kMaxJsonNesting deep, no key twice in
// one object (plain JSON would keep the last one without a word) and no control character in any
// string or key, raw or escaped (they would reach the terminal and the pictures). Every problem is
// a ScenarioError at the byte where it stands: a syntax error says `invalid JSON: ...`, any other
// names the value's path (`actors[1].name: duplicate key`). A message quotes at most
// kMaxQuotedCharacters of the text. What a person may well write and JSON lacks is named as such:
// a comment, a number in hexadecimal, a file saved as UTF-16.
//
// The text is at most kMaxScenarioBytes, as the scenario's reader bounds it (scenario_file.h), or
// the few more that a replay page's carried scenario takes in base64 (kMaxPageReadBytes).
// The values point into the text where they can, so the text must outlive the document.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

struct JsonMember;

// A value of the document in 16 bytes, so that even a file of nothing but tiny arrays takes no
// more than a few times its own size: a string or a container by where its text or its children
// are and how many, a number by its value.
class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Bool, Number, String, Array, Object };

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsBool() const { return type_ == Type::Bool; }
    bool IsNumber() const { return type_ == Type::Number; }
    bool IsString() const { return type_ == Type::String; }
    bool IsArray() const { return type_ == Type::Array; }
    bool IsObject() const { return type_ == Type::Object; }

    bool Bool() const { return flag_; }
    double Number() const { return flag_ ? static_cast<double>(whole_) : number_; }
    // A number written as a whole number without a sign, a fraction or an exponent, and small
    // enough for 64 bits: its exact value.
    bool IsWholeNumber() const { return type_ == Type::Number && flag_; }
    std::uint64_t WholeNumber() const { return whole_; }
    std::string_view String() const { return IsString() ? std::string_view(text_, size_) : ""; }

    // Empty for any other type of value.
    std::span<const JsonValue> Items() const {
        return IsArray() ? std::span<const JsonValue>(items_, size_) : std::span<const JsonValue>();
    }
    std::span<const JsonMember> Members() const;
    // The member's value, or null.
    const JsonValue* Find(std::string_view key) const;

private:
    friend class JsonReader;
    Type type_ = Type::Null;
    bool flag_ = false;      // Bool: its value; Number: written as a whole number, held in whole_
    std::uint32_t size_ = 0; // String: its bytes; Array, Object: its children
    union {
        double number_ = 0.0;
        std::uint64_t whole_;
        const char* text_;
        std::size_t first_; // while the document is read: where the children are kept
        const JsonValue* items_;
        const JsonMember* members_;
    };
};
static_assert(sizeof(JsonValue) == 16);

struct JsonMember {
    std::string_view key;
    JsonValue value;
};

inline std::span<const JsonMember> JsonValue::Members() const {
    return IsObject() ? std::span<const JsonMember>(members_, size_)
                      : std::span<const JsonMember>();
}

class JsonDocument {
public:
    // Throws ScenarioError.
    explicit JsonDocument(std::string_view text);
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const JsonValue& Root() const { return root_; }

    // Where a value stands in the text: the byte at which it starts or, with `key`, at which the
    // key of its member starts. `steps` leads to it from the root: at each level, the index of the
    // member or the item. Found again in the text, for a message, so that no value needs to keep
    // its place.
    std::size_t OffsetOf(std::span<const std::uint32_t> steps, bool key) const;

private:
    friend class JsonReader;
    std::string_view text_;
    JsonValue root_;
    std::vector<JsonValue> items_;    // each array's items one after another
    std::vector<JsonMember> members_; // each object's members one after another
    std::deque<std::string> strings_; // strings that held escapes, as they read
};

} // namespace sandbox
