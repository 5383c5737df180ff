#pragma once
// Text that came from a scenario or the plug-in, made safe for where it goes. Names and log lines
// may hold anything: a terminal must not receive control sequences, and an XML document must not
// receive characters it forbids or bytes that are not UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace sandbox {

// One character of UTF-8 text, or one byte that does not begin a well-formed character.
struct Utf8Char {
    std::uint32_t codePoint = 0; // the byte's value when not valid
    std::string_view bytes;
    bool valid = false;
};

// Calls `each` with every character of `text` in order.
template <class Fn>
void ForEachUtf8Char(std::string_view text, Fn&& each) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        std::uint32_t code = length == 1   ? lead
                             : length == 2 ? lead & 0x1Fu
                             : length == 3 ? lead & 0x0Fu
                                           : lead & 0x07u;
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        valid = valid && !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
                !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        if (!valid) {
            each(Utf8Char{lead, text.substr(i, 1), false});
            ++i;
            continue;
        }
        each(Utf8Char{code, text.substr(i, length), true});
        i += length;
    }
}

// The text with every control character but the line feed (C0, DEL, C1) and every byte that is
// not UTF-8 written as a visible escape: "\x1B", "\u009B".
std::string TerminalSafe(std::string_view text);

} // namespace sandbox
