#include "sandbox/common/printable_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace sandbox {
namespace {

std::string Escaped(std::string_view text, bool keepLineFeeds) {
    // Most text is printable ASCII, which stays as it is.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    ForEachUtf8Char(text, [&](const Utf8Char& c) {
        if (c.valid &&
            (!IsControlCharacter(c.codePoint) || (keepLineFeeds && c.codePoint == '\n'))) {
            out += c.bytes;
            return;
        }
        char escape[16];
        std::snprintf(escape, sizeof escape, c.valid && c.codePoint >= 0x80 ? "\\u%04X" : "\\x%02X",
                      static_cast<unsigned>(c.codePoint));
        out += escape;
    });
    return out;
}

} // namespace

Utf8Char DecodeUtf8At(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    const std::uint8_t lead = byte(0);
    const Utf8Char invalid{lead, text.substr(at, 1), false};
    if (lead < 0x80) {
        return {lead, text.substr(at, 1), true};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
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
        return invalid;
    }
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

std::optional<char32_t> FindControlCharacter(std::string_view utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        return std::nullopt;
    }
    std::optional<char32_t> found;
    ForEachUtf8Char(utf8, [&found](const Utf8Char& c) {
        if (!found && c.valid && IsControlCharacter(c.codePoint)) {
            found = c.codePoint;
        }
    });
    return found;
}

std::string CodePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

std::string Printable(std::string_view text) {
    return Escaped(text, false);
}

std::string PrintableLines(std::string_view text) {
    return Escaped(text, true);
}

} // namespace sandbox
