/*
 * Finds or escapes control characters in UTF-8 text. DecodeAt reads one well-formed character and
 * gives length 0 for anything else. FindControlCharacter walks the text with it and stops at the
 * first C0 control, DEL or C1 control. Printable copies the text, escaping each control and each
 * byte that starts no well-formed character, then decodes again at the next byte.
 */
#include "sandbox/printable_text.h"

#include <cstdint>
#include <cstdio>

namespace sandbox {
namespace {

struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0; // 0: the bytes here are not well-formed UTF-8
};

// One character of UTF-8 as Unicode defines it well formed: no overlong forms, no surrogates,
// nothing above U+10FFFF.
Decoded DecodeAt(std::string_view text, std::size_t at) {
    // Reads the byte i places past the start; the lead byte is read only while at is inside the
    // text, and the later bytes only after the length check below.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    // low and high bound only the second byte: E0 needs A0..BF to rule out overlong forms, ED
    // stops at 9F to rule out surrogates, F0 needs 90 or more, and F4 stops at 8F to stay at or
    // below U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 could only encode overlong ASCII, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    if (at + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t next = byte(i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return {};
        }
        // For C3 A9: codePoint starts as 3, then (3 << 6) | 0x29 gives U+00E9.
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    return {codePoint, length};
}

bool IsControl(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::optional<char32_t> FindControlCharacter(std::string_view utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
        const Decoded decoded = DecodeAt(utf8, at);
        if (decoded.length == 0) {
            return std::nullopt; // not UTF-8: the caller has refused it already
        }
        if (IsControl(decoded.codePoint)) {
            return decoded.codePoint;
        }
        at += decoded.length;
    }
    return std::nullopt;
}

std::string CodePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char escape[16];
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = DecodeAt(text, at);
        if (decoded.length == 0) {
            // Only the one bad byte is escaped; the loop then tries to decode again at the next
            // byte.
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<std::uint8_t>(text[at]));
            out += escape;
            ++at;
            continue;
        }
        if (IsControl(decoded.codePoint)) {
            std::snprintf(escape, sizeof escape, decoded.length == 1 ? "\\x%02X" : "\\u%04X",
                          static_cast<unsigned>(decoded.codePoint));
            out += escape;
        } else {
            out.append(text.substr(at, decoded.length));
        }
        at += decoded.length;
    }
    return out;
}

} // namespace sandbox
