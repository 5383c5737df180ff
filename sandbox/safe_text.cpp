/*
 * Copies text for a terminal, escaping each control character except line feed and each byte that
 * does not begin valid UTF-8.
 */
#include "sandbox/safe_text.h"

#include <cstdio>

namespace sandbox {

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ForEachUtf8Char(text, [&out](const Utf8Char& c) {
        const bool control = c.codePoint < 0x20 || c.codePoint == 0x7F ||
                             (c.codePoint >= 0x80 && c.codePoint < 0xA0);
        if (c.valid && (!control || c.codePoint == '\n')) {
            out += c.bytes;
            return;
        }
        char escape[16];
        if (c.valid && c.codePoint >= 0x80) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c.codePoint));
        } else {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(c.codePoint));
        }
        out += escape;
    });
    return out;
}

} // namespace sandbox
