#include "sandbox/common/unicode_normalization.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "sandbox/common/printable_text.h"

namespace sandbox {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};
struct CombiningClass {
    char32_t first;
    char32_t last;
    std::uint8_t value;
};
struct Decomposition {
    char32_t from;
    char32_t first;
    char32_t second; // 0 for a decomposition into one code point
};

#include "normalization_tables.inc"

template <class Entry, std::size_t N>
const Entry* RangeOf(const Entry (&entries)[N], char32_t c) {
    const auto* found = std::lower_bound(std::begin(entries), std::end(entries), c,
                                         [](const Entry& e, char32_t x) { return e.last < x; });
    return found != std::end(entries) && found->first <= c ? found : nullptr;
}

std::uint8_t ClassOf(char32_t c) {
    const CombiningClass* found = RangeOf(kCombiningClasses, c);
    return found != nullptr ? found->value : 0;
}

// Hangul syllables decompose and compose by arithmetic, not by the table.
constexpr char32_t kSyllableBase = 0xAC00;
constexpr char32_t kLeadBase = 0x1100;
constexpr char32_t kVowelBase = 0x1161;
constexpr char32_t kTrailBase = 0x11A7;
constexpr char32_t kVowels = 21;
constexpr char32_t kTrails = 28;
constexpr char32_t kSyllables = 19 * kVowels * kTrails;

void AppendDecomposed(std::u32string& out, char32_t c) {
    if (c >= kSyllableBase && c < kSyllableBase + kSyllables) {
        const char32_t s = c - kSyllableBase;
        out += kLeadBase + s / (kVowels * kTrails);
        out += kVowelBase + (s % (kVowels * kTrails)) / kTrails;
        if (s % kTrails != 0) {
            out += kTrailBase + s % kTrails;
        }
        return;
    }
    const auto* found =
        std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), c,
                         [](const Decomposition& d, char32_t x) { return d.from < x; });
    if (found == std::end(kDecompositions) || found->from != c) {
        out += c;
        return;
    }
    AppendDecomposed(out, found->first);
    if (found->second != 0) {
        AppendDecomposed(out, found->second);
    }
}

// The character that `first` and `second` compose into, or 0.
char32_t Composed(char32_t first, char32_t second) {
    if (first >= kLeadBase && first < kLeadBase + 19 && second >= kVowelBase &&
        second < kVowelBase + kVowels) {
        return kSyllableBase + ((first - kLeadBase) * kVowels + second - kVowelBase) * kTrails;
    }
    if (first >= kSyllableBase && first < kSyllableBase + kSyllables &&
        (first - kSyllableBase) % kTrails == 0 && second > kTrailBase &&
        second < kTrailBase + kTrails) {
        return first + (second - kTrailBase);
    }
    static const std::unordered_map<std::uint64_t, char32_t> pairs = [] {
        std::unordered_map<std::uint64_t, char32_t> table;
        for (const Decomposition& d : kDecompositions) {
            if (d.second != 0 && RangeOf(kCompositionExclusions, d.from) == nullptr) {
                table.emplace(std::uint64_t{d.first} << 32 | d.second, d.from);
            }
        }
        return table;
    }();
    const auto found = pairs.find(std::uint64_t{first} << 32 | second);
    return found != pairs.end() ? found->second : 0;
}

// A piece of text that starts where nothing before it can change it: decomposed, its combining
// marks in the order of their classes, and composed again. `text` is room to work in.
void AppendNormalized(std::string& out, const std::u32string& piece, std::u32string& text) {
    text.clear();
    for (const char32_t c : piece) {
        AppendDecomposed(text, c);
    }
    for (auto run = text.begin(); run != text.end();) {
        if (ClassOf(*run) == 0) {
            ++run;
            continue;
        }
        const auto end = std::find_if(run, text.end(), [](char32_t c) { return ClassOf(c) == 0; });
        std::stable_sort(run, end, [](char32_t a, char32_t b) { return ClassOf(a) < ClassOf(b); });
        run = end;
    }
    // Each character joins the last starter when nothing between them blocks it.
    std::size_t starter = 0;
    std::size_t kept = text.empty() ? 0 : 1;
    int lastClass = text.empty() || ClassOf(text[0]) == 0 ? 0 : 256;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t c = text[i];
        const int cClass = ClassOf(c);
        const char32_t composite = Composed(text[starter], c);
        if (composite != 0 && (lastClass < cClass || lastClass == 0)) {
            text[starter] = composite;
            continue;
        }
        if (cClass == 0) {
            starter = kept;
        }
        lastClass = cClass;
        text[kept++] = c;
    }
    text.resize(kept);
    for (const char32_t c : text) {
        AppendUtf8(out, c);
    }
}

// Where a piece may start: a character that no character before it can combine with or move
// past.
bool StartsPiece(char32_t c) {
    return ClassOf(c) == 0 && RangeOf(kMaybeComposed, c) == nullptr &&
           RangeOf(kNotComposed, c) == nullptr;
}

} // namespace

bool IsNfc(std::string_view utf8) {
    // Unicode's quick check: most text is found in NFC from its characters alone; a character
    // that may compose with the one before it leaves the answer to Nfc.
    bool maybe = false;
    int lastClass = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t plain = EndOfPlainAscii(utf8, at); // starters, each in NFC
        if (plain > at) {
            lastClass = 0;
            at = plain;
            continue;
        }
        const Utf8Char c = DecodeUtf8At(utf8, at);
        at += c.bytes.size();
        if (!c.valid) {
            lastClass = 0;
            continue;
        }
        const int cClass = ClassOf(c.codePoint);
        if ((cClass != 0 && cClass < lastClass) || RangeOf(kNotComposed, c.codePoint) != nullptr) {
            return false;
        }
        maybe = maybe || RangeOf(kMaybeComposed, c.codePoint) != nullptr;
        lastClass = cClass;
    }
    return !maybe || Nfc(utf8) == utf8;
}

std::string Nfc(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::u32string piece;
    std::u32string room;
    const auto flush = [&] {
        if (!piece.empty()) {
            AppendNormalized(out, piece, room);
            piece.clear();
        }
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t plain = EndOfPlainAscii(utf8, at);
        if (plain > at) { // each starts a piece, and the last one may take marks after it
            flush();
            out.append(utf8.substr(at, plain - at - 1));
            piece += static_cast<char32_t>(utf8[plain - 1]);
            at = plain;
            continue;
        }
        const Utf8Char c = DecodeUtf8At(utf8, at);
        at += c.bytes.size();
        if (!c.valid) {
            flush();
            out += c.bytes;
            continue;
        }
        if (StartsPiece(c.codePoint)) {
            flush();
        }
        piece += c.codePoint;
    }
    flush();
    return out;
}

} // namespace sandbox
