#pragma once
// What a character is to a terminal or a picture that shows it, by the Unicode Character Database
// the build read (cmake/UnicodeTables.cmake), the same on every system the sandbox runs on.

#include <cstdint>

namespace sandbox {

enum class CharacterLook : std::uint8_t {
    Hidden,    // draws nothing or changes what is around it: a control, a format character
               // (bidirectional controls, zero-width spaces and joiners), a line or paragraph
               // separator, a default-ignorable code point (variation selectors, fillers, tags)
    Combining, // a combining mark, or a Hangul vowel or final jamo: joins the character before it
    Narrow,    // one column
    Wide,      // two columns: East Asian wide and full-width characters
};

CharacterLook LookOf(char32_t c);

// A space of any width, a tab, a line break: Unicode's White_Space.
bool IsWhiteSpace(char32_t c);

// The version of the Unicode Character Database the tables were made from: "15.0.0".
const char* UnicodeVersion();

} // namespace sandbox
