#include "sandbox/common/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace sandbox {

void JsonWriter::Indent(std::size_t levels) {
    out_.Text().append(levels * 2, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) {
        return;
    }
    Level& level = levels_.back();
    std::string& text = out_.Text();
    if (!level.empty) {
        text += ',';
    }
    if (!level.oneLine) {
        text += '\n';
        Indent(levels_.size());
    }
    level.empty = false;
}

void JsonWriter::Open(char bracket, bool oneLine) {
    BeforeValue();
    out_.Text() += bracket;
    // Inside a one-line element, everything is on that line.
    levels_.push_back({oneLine || (!levels_.empty() && levels_.back().oneLine), true});
}

void JsonWriter::Close(char bracket) {
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.empty && !level.oneLine) {
        out_.Text() += '\n';
        Indent(levels_.size());
    }
    out_.Text() += bracket;
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    Quoted(key);
    out_.Text() += levels_.back().oneLine ? ":" : ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    Quoted(text);
}

void JsonWriter::Number(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_.Text() += "null";
        return;
    }
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out_.Text().append(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out_.Text().append(digits, static_cast<std::size_t>(result.ptr - digits));
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_.Text() += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    out_.Text() += "null";
}

void JsonWriter::Quoted(std::string_view text) {
    // Most names and texts are plain printable ASCII: written as they are. Anything else is
    // escaped as nlohmann::json escapes it.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (plain) {
        std::string& out = out_.Text();
        out += '"';
        out += text;
        out += '"';
        return;
    }
    out_.Text() += nlohmann::json(std::string(text))
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace sandbox
