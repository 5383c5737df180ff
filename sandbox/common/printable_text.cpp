#include "sandbox/common/printable_text.h"

#include <cstdint>
#include <cstdio>

#include "sandbox/common/unicode_properties.h"

namespace sandbox {
namespace {

// Copies each run of printable ASCII in one append, then handles the single character after it.
// With keepLineFeeds, a valid line feed is copied as it is instead of going through
// AppendPrintable.
std::string Escaped(std::string_view text, bool keepLineFeeds) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t plain = EndOfPlainAscii(text, at); // stays as it is
        out.append(text.substr(at, plain - at));
        if (plain == text.size()) {
            break;
        }
        const Utf8Char c = DecodeUtf8At(text, plain);
        if (keepLineFeeds && c.valid && c.codePoint == '\n') {
            out += '\n';
        } else {
            AppendPrintable(out, c);
        }
        // An invalid byte counts as one, so the next byte is tried as the start of a character.
        at = plain + c.bytes.size();
    }
    return out;
}

} // namespace

Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    // An invalid result covers only the lead byte and carries its value as codePoint.
    const Utf8Char invalid{lead, text.substr(at, 1), false};
    if (lead < 0x80) {
        return {lead, text.substr(at, 1), true};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // Example: E2 82 AC gives length 3 and 0x2, then (0x2<<6)|0x02 = 0x82, then (0x82<<6)|0x2C =
    // 0x20AC. C0, C1 and F5..FF never lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        // Narrowing the second byte's range rules out overlong forms (E0, F0), surrogates (ED) and
        // code points above U+10FFFF (F4).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return invalid;
    }
    // A sequence cut off by the end of the text is invalid, and the bytes after its lead are
    // decoded on their own.
    if (at + length > text.size()) {
        return invalid;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return invalid;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    return {codePoint, text.substr(at, length), true};
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Plain ASCII holds no control character, so it is skipped. Invalid bytes are stepped over without
// being reported.
std::optional<char32_t> FindControlCharacter(std::string_view utf8) {
    for (std::size_t at = EndOfPlainAscii(utf8, 0); at < utf8.size();
         at = EndOfPlainAscii(utf8, at)) {
        const Utf8Char c = DecodeUtf8At(utf8, at);
        if (c.valid && IsControlCharacter(c.codePoint)) {
            return c.codePoint;
        }
        at += c.bytes.size();
    }
    return std::nullopt;
}

std::string CodePointName(char32_t c) {
    char text[16];
    // At least four hex digits: 0x1B gives U+001B, and 0x1F600 gives U+1F600.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

bool IsEscaped(const Utf8Char& c) {
    return !c.valid || LookOf(c.codePoint) == CharacterLook::Hidden;
}

void AppendPrintable(std::string& out, const Utf8Char& c) {
    if (!IsEscaped(c)) {
        out += c.bytes;
        return;
    }
    char escape[16];
    const char* form = !c.valid || c.codePoint < 0x80 ? "\\x%02X"
                       : c.codePoint <= 0xFFFF        ? "\\u%04X"
                                                      : "\\U%08X";
    std::snprintf(escape, sizeof escape, form, static_cast<unsigned>(c.codePoint));
    out += escape;
}

std::string Printable(std::string_view text) {
    return Escaped(text, false);
}

std::string PrintableLines(std::string_view text) {
    return Escaped(text, true);
}

// Stops at the first character that shows something. An invalid byte counts as showing, and empty
// text is blank.
bool IsBlank(std::string_view text) {
    bool blank = true;
    for (std::size_t at = 0; at < text.size() && blank;) {
        const Utf8Char c = DecodeUtf8At(text, at);
        blank =
            c.valid && (IsWhiteSpace(c.codePoint) || LookOf(c.codePoint) == CharacterLook::Hidden);
        at += c.bytes.size();
    }
    return blank;
}

std::string Excerpt(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    // Counts characters, not bytes, and decodes at most kMaxQuotedCharacters of them. "..." is
    // added only when bytes remain after those.
    for (std::size_t characters = 0; at < text.size() && characters < kMaxQuotedCharacters;
         ++characters) {
        const Utf8Char c = DecodeUtf8At(text, at);
        AppendPrintable(out, c);
        at += c.bytes.size();
    }
    return at < text.size() ? out + "..." : out;
}

std::string InQuotes(std::string_view text) {
    return "\"" + Excerpt(text) + "\"";
}

} // namespace sandbox
