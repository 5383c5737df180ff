#pragma once
// Text in Unicode's Normalization Form C (NFC), by the Unicode Character Database the build read
// (cmake/UnicodeTables.cmake): the form in which two texts that look the same and differ only in
// how their characters are written ("ö" as one character, or as "o" and a combining diaeresis)
// are the same bytes.

#include <string>
#include <string_view>

namespace sandbox {

// Whether the text is in NFC already, as most text is: found from its characters alone, unless
// one of them may compose with the one before it. Bytes that are not UTF-8 stay as they are in
// either form.
bool IsNfc(std::string_view utf8);

// The text in NFC, a piece at a time, in time about linear in its length however many combining
// marks follow one another (they are put in order by a sort).
std::string Nfc(std::string_view utf8);

} // namespace sandbox
