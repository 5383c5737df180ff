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

namespace {

// A whole number of millionths under a billion (a time or a distance to the microunit) as its
// decimals with the zeros at the end dropped but one: what nlohmann::json writes for it too, since
// at that size no shorter decimal reads back as the same double. False for any other number.
bool AppendMillionths(std::string& out, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1.0e-4 && magnitude < 1.0e9)) {
        return false;
    }
    const auto millionths = static_cast<std::int64_t>(std::llround(magnitude * 1.0e6));
    if (static_cast<double>(millionths) / 1.0e6 != magnitude) {
        return false;
    }
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, millionths);
    std::string_view all(digits, static_cast<std::size_t>(written.ptr - digits));
    if (value < 0.0) {
        out += '-';
    }
    if (all.size() > 6) {
        out += all.substr(0, all.size() - 6);
        all.remove_prefix(all.size() - 6);
    } else {
        out += '0';
    }
    out += '.';
    out.append(6 - all.size(), '0');
    const std::size_t last = all.find_last_not_of('0');
    out += all.substr(0, last == std::string_view::npos ? 1 : last + 1);
    return true;
}

} // namespace

void JsonWriter::Number(double value) {
    BeforeValue();
    AppendJsonNumber(out_.Text(), value);
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (AppendMillionths(out, value)) {
        return;
    }
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(end - digits));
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

void JsonWriter::QuotedString(std::string_view quoted) {
    BeforeValue();
    out_.Text() += quoted;
}

void JsonWriter::Written(std::string_view json) {
    BeforeValue();
    out_.Text() += json;
}

std::string Quote(std::string_view text) {
    std::string quoted;
    TextWriter out([&quoted](std::string_view piece) { quoted += piece; });
    JsonWriter(out).String(text);
    out.Finish();
    return quoted;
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
