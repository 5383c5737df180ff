#pragma once
// JSON written straight into a TextWriter, laid out as a person reads it: objects and arrays one
// member to a line, indented by two spaces, or, where asked, a whole element on one line, as
// nlohmann::json lays a document out. A number is the shortest decimal that reads back the same
// (std::to_chars), written as JSON libraries write a double ("1.0" for a whole one, "1e+15").
// Strings are UTF-8, bytes that are not well-formed UTF-8 written as U+FFFD, and characters that
// would be invisible or reorder the text (bidirectional controls, zero-width spaces) as \u escapes.
// A document for a page's <script> element escapes < > & and the line and paragraph separators
// too, so that nothing in it can end the element, open a comment or end a line of the script.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "sandbox/common/text_writer.h"

namespace sandbox {

enum class JsonFor { File, PageScript };

class JsonWriter {
public:
    explicit JsonWriter(TextWriter& out, JsonFor use = JsonFor::File) : out_(out), use_(use) {}

    // `oneLine`: the whole object or array on one line, with no space anywhere.
    void BeginObject(bool oneLine = false) { Open('{', oneLine); }
    void EndObject() { Close('}'); }
    void BeginArray(bool oneLine = false) { Open('[', oneLine); }
    void EndArray() { Close(']'); }
    void Key(std::string_view key);

    void String(std::string_view text);
    // A string already written as JSON by Quote: for a text written many times.
    void QuotedString(std::string_view quoted);
    // A whole value already written as JSON on one line: for many elements of one shape.
    void Written(std::string_view json);
    void Number(double value); // not finite: null
    // At most `decimals` decimals, the zeros at the end dropped, a whole number without a point:
    // as much as a page can show, in as few bytes.
    void Number(double value, int decimals);
    void Integer(std::int64_t value);
    void Bool(bool value);
    void Null();

    // Key(key), then the value.
    template <class Value>
    void Member(std::string_view key, const Value& value);

private:
    struct Level {
        bool oneLine = false;
        bool empty = true;
    };
    void Open(char bracket, bool oneLine);
    void Close(char bracket);
    void BeforeValue();
    void Indent(std::size_t levels);
    void Quoted(std::string_view text);

    TextWriter& out_;
    JsonFor use_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

template <class Value>
void JsonWriter::Member(std::string_view key, const Value& value) {
    Key(key);
    if constexpr (std::is_same_v<Value, bool>) {
        Bool(value);
    } else if constexpr (std::is_integral_v<Value>) {
        Integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<Value>) {
        Number(value);
    } else {
        String(value);
    }
}

// `text` as a JSON string, quotes included.
std::string Quote(std::string_view text);
// `value` as JsonWriter::Number writes it.
void AppendJsonNumber(std::string& out, double value);

} // namespace sandbox
