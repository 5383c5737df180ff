#pragma once
// Text that came from a user (a file name, a JSON string) before it reaches a terminal or a
// picture: control characters there would move the cursor, clear the screen or break the XML.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// The first control character (U+0000 to U+001F, U+007F, U+0080 to U+009F) of well-formed UTF-8
// text, if any.
std::optional<char32_t> FindControlCharacter(std::string_view utf8);

// "U+001B": how a message names a character.
std::string CodePointName(char32_t c);

// The text with every control character and every byte that is not part of well-formed UTF-8
// written as an escape (`\x1B`, `\u009B`); everything else stays as it is.
std::string Printable(std::string_view text);

} // namespace sandbox
