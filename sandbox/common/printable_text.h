#pragma once
// Text that came from a user (a file name, a JSON string) or from the plug-in, before it reaches
// a terminal or a picture: control characters there would move the cursor, clear the screen or
// break the XML, and bytes that are not UTF-8 would make a document unreadable.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// One character of UTF-8 text, or one byte that does not begin a well-formed character.
struct Utf8Char {
    char32_t codePoint = 0; // the byte's value when not valid
    std::string_view bytes;
    bool valid = false;
};

// The character at `at` (< text.size()), as Unicode defines UTF-8 well formed: no overlong forms,
// no surrogates, nothing above U+10FFFF.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t at);

// Appends the code point `c` (at most U+10FFFF, no surrogate) in UTF-8.
void AppendUtf8(std::string& out, char32_t c);

// Calls `each` with every character of `text` in order.
template <class Fn>
void ForEachUtf8Char(std::string_view text, Fn&& each) {
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, at);
        each(c);
        at += c.bytes.size();
    }
}

// Printable ASCII, which every output shows as it is: most of any text.
inline bool IsPlainAscii(char c) {
    return c >= 0x20 && c < 0x7F;
}
// Where the run of printable ASCII that starts at `at` ends.
inline std::size_t EndOfPlainAscii(std::string_view text, std::size_t at) {
    while (at < text.size() && IsPlainAscii(text[at])) {
        ++at;
    }
    return at;
}

// A control character: U+0000 to U+001F, U+007F, U+0080 to U+009F.
inline bool IsControlCharacter(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The first control character of well-formed UTF-8 text, if any.
std::optional<char32_t> FindControlCharacter(std::string_view utf8);

// "U+001B": how a message names a character.
std::string CodePointName(char32_t c);

// Whether Printable writes `c` as an escape: a byte that is not part of well-formed UTF-8, or a
// character that draws nothing or changes how what is around it is drawn (a control character, a
// bidirectional control, a zero-width space or joiner, any other format character or
// default-ignorable code point, a line or paragraph separator). Shown as escapes, none of them
// can reorder the text after it, and a name that holds one does not look like one that does not.
bool IsEscaped(const Utf8Char& c);
// Appends `c` as Printable writes it: as it is, or as `\x1B` (a byte or an ASCII control
// character),
// `\u202E` or `\U000E0041`.
void AppendPrintable(std::string& out, const Utf8Char& c);

// The text with every character that IsEscaped written as an escape; everything else stays as it
// is.
std::string Printable(std::string_view text);
// The same, but line feeds stay: for text of several lines, such as the report.
std::string PrintableLines(std::string_view text);

// Whether the text shows nothing: it is empty, or holds only white space and characters that
// draw nothing.
bool IsBlank(std::string_view text);

// A message quotes at most this many characters of a text it was given.
inline constexpr std::size_t kMaxQuotedCharacters = 40;
// The text's first kMaxQuotedCharacters characters as Printable shows them, and "..." when there
// is more: in time bounded by what is kept, however long the text.
std::string Excerpt(std::string_view text);
// Excerpt in double quotes: how a message names a value it was given.
std::string InQuotes(std::string_view text);

} // namespace sandbox
