#include "sandbox/common/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"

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
// decimals with the zeros at the end dropped but one: what AppendShortest writes for it too, since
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

// The shortest decimal that reads back as `value` (std::to_chars), laid out as JSON libraries write
// a double: plainly from 1e-4 up to 1e15, a whole number with ".0"; else as d.ddde+XX, with at
// least two digits of exponent.
void AppendShortest(std::string& out, double value) {
    char text[32];
    const auto written = std::to_chars(text, std::end(text), value, std::chars_format::scientific);
    const std::string_view all(text, static_cast<std::size_t>(written.ptr - text));
    const std::size_t e = all.find('e');
    std::string_view mantissa = all.substr(0, e);
    int exponent = 0;
    const std::string_view power = all.substr(e + (all[e + 1] == '+' ? 2 : 1));
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    const int point = exponent + 1; // where the decimal point stands after the first digit
    if (point <= -4 || point > 15) {
        out += all;
        return;
    }
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    std::string digits(mantissa.substr(0, 1));
    if (mantissa.size() > 2) {
        digits += mantissa.substr(2);
    }
    const int count = static_cast<int>(digits.size());
    if (count <= point) {
        out += digits;
        out.append(static_cast<std::size_t>(point - count), '0');
        out += ".0";
    } else if (point > 0) {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    }
}

void AppendUnicodeEscape(std::string& out, char32_t unit) { // unit <= 0xFFFF
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kDigits[(unit >> shift) & 0xF];
    }
}

// What a page's <script> element may not hold as it is: the markup that could end the element or
// open a comment, and what older scripts took for the end of a line.
bool EndsAScript(char32_t c) {
    return c == '<' || c == '>' || c == '&' || c == 0x2028 || c == 0x2029;
}

// One character of a string: as it is, or escaped. Besides what JSON must escape, every character
// that would be invisible or reorder the text around it (IsEscaped) is written as \u escapes, so
// the document reads the same text back and shows it safely as it stands.
void AppendJsonCharacter(std::string& out, const Utf8Char& c, JsonFor use) {
    if (!c.valid) {
        out += "\xEF\xBF\xBD"; // U+FFFD REPLACEMENT CHARACTER
        return;
    }
    switch (c.codePoint) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\b':
        out += "\\b";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (!IsEscaped(c) && !(use == JsonFor::PageScript && EndsAScript(c.codePoint))) {
        out += c.bytes;
    } else if (c.codePoint <= 0xFFFF) {
        AppendUnicodeEscape(out, c.codePoint);
    } else { // as a surrogate pair
        const char32_t above = c.codePoint - 0x10000;
        AppendUnicodeEscape(out, 0xD800 + (above >> 10));
        AppendUnicodeEscape(out, 0xDC00 + (above & 0x3FF));
    }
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
    AppendShortest(out, value);
}

void JsonWriter::Number(double value, int decimals) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_.Text() += "null";
        return;
    }
    std::string text = Fixed(value, decimals);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    out_.Text() += text == "-0" ? "0" : text;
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
    std::string& out = out_.Text();
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        // Most of any text is printable ASCII, written as it is.
        std::size_t plain = at;
        while (plain < text.size() && IsPlainAscii(text[plain]) && text[plain] != '"' &&
               text[plain] != '\\' && !(use_ == JsonFor::PageScript && EndsAScript(text[plain]))) {
            ++plain;
        }
        out.append(text.substr(at, plain - at));
        if (plain == text.size()) {
            break;
        }
        const Utf8Char c = DecodeUtf8At(text, plain);
        AppendJsonCharacter(out, c, use_);
        at = plain + c.bytes.size();
    }
    out += '"';
}

} // namespace sandbox
