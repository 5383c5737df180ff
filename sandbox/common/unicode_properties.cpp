/*
 * Tells what a code point is to a display by binary search over sorted range tables from
 * unicode_tables.inc, each checked at compile time. LookOf asks the tables in a fixed order and
 * takes the first one that holds the code point.
 */
#include "sandbox/common/unicode_properties.h"

#include <algorithm>
#include <iterator>

#include "sandbox/common/printable_text.h"

namespace sandbox {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

#include "unicode_tables.inc"

// Each table in order and without overlaps, as the search below needs them.
template <std::size_t N>
constexpr bool Ordered(const CodePointRange (&ranges)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (ranges[i].first > ranges[i].last || (i > 0 && ranges[i - 1].last >= ranges[i].first)) {
            return false;
        }
    }
    return true;
}
// A table out of order or with overlapping ranges fails the build instead of making lookups miss.
static_assert(Ordered(kFormatCharacters) && Ordered(kDefaultIgnorables) &&
              Ordered(kCombiningMarks) && Ordered(kConjoiningJamo) && Ordered(kWideCharacters) &&
              Ordered(kWhiteSpace));

template <std::size_t N>
bool In(const CodePointRange (&ranges)[N], char32_t c) {
    // The first range that does not end before c.
    const auto* found =
        std::lower_bound(std::begin(ranges), std::end(ranges), c,
                         [](const CodePointRange& r, char32_t x) { return r.last < x; });
    // Example: with ranges 0x300–0x36F and 0x483–0x489, c = 0x400 finds the second, which starts
    // after c, so c is in neither; past the last range the search gives end.
    return found != std::end(ranges) && found->first <= c;
}

} // namespace

CharacterLook LookOf(char32_t c) {
    if (c >= 0x20 && c < 0x7F) {
        return CharacterLook::Narrow;
    }
    // This test comes before the combining tables, so a code point in both counts as Hidden.
    if (IsControlCharacter(c) || In(kFormatCharacters, c) || In(kDefaultIgnorables, c)) {
        return CharacterLook::Hidden;
    }
    if (In(kCombiningMarks, c) || In(kConjoiningJamo, c)) {
        return CharacterLook::Combining;
    }
    return In(kWideCharacters, c) ? CharacterLook::Wide : CharacterLook::Narrow;
}

bool IsWhiteSpace(char32_t c) {
    return In(kWhiteSpace, c);
}

const char* UnicodeVersion() {
    return kUnicodeVersion;
}

} // namespace sandbox
