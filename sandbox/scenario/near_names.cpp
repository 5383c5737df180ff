/*
 * Finds the one name a mistyped name most likely meant, and words the end of the error message
 * about it. Slips counts edits over decoded characters rather than bytes. SlipsAllowed sets the
 * bound from the given name's length, and OnlyNearName keeps the single closest name within that
 * bound. NearOrListed tries a composed-form match first, then OnlyNearName, and otherwise lists
 * the names through QuotedList and Joined.
 */
#include "sandbox/scenario/near_names.h"

#include <algorithm>
#include <vector>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/common/unicode_normalization.h"

namespace sandbox {
namespace {

// The characters of `text`, or none when there are more than kMaxComparedCharacters.
std::optional<std::u32string> CharactersOf(std::string_view text) {
    // The limit is checked before each character is added, so a text of exactly
    // kMaxComparedCharacters characters is kept and only a longer one yields nothing.
    std::u32string characters;
    for (std::size_t at = 0; at < text.size();) {
        if (characters.size() == kMaxComparedCharacters) {
            return std::nullopt;
        }
        // Steps by the decoded character's byte count, so the distance below counts characters,
        // not bytes.
        const Utf8Char c = DecodeUtf8At(text, at);
        characters += c.codePoint;
        at += c.bytes.size();
    }
    return characters;
}

} // namespace

std::size_t Slips(std::string_view a, std::string_view b) {
    const auto x = CharactersOf(a);
    const auto y = CharactersOf(b);
    // Reporting kMaxComparedCharacters puts an over-long text far past any SlipsAllowed bound, so
    // it is never offered as a near name.
    if (!x || !y) {
        return kMaxComparedCharacters;
    }
    // The optimal string alignment distance, row by row: d[i][j] for the first i of x and j of y.
    const std::size_t width = y->size() + 1;
    // One flat array of x->size() + 1 rows by width columns; its last cell is the distance between
    // the whole texts.
    std::vector<std::size_t> d((x->size() + 1) * width);
    for (std::size_t i = 0; i <= x->size(); ++i) {
        for (std::size_t j = 0; j <= y->size(); ++j) {
            std::size_t& here = d[i * width + j];
            // The first row and column cost i + j: every character of the other prefix is added or
            // left out.
            if (i == 0 || j == 0) {
                here = i + j;
                continue;
            }
            const bool same = (*x)[i - 1] == (*y)[j - 1];
            here = std::min({d[(i - 1) * width + j] + 1, d[i * width + j - 1] + 1,
                             d[(i - 1) * width + j - 1] + (same ? 0 : 1)});
            // Two neighbours swapped count as one slip. For "wlof" against "wolf", i = j = 3 takes
            // d[1][1] = 0 plus 1, and the equal "f" keeps the result at 1.
            if (i > 1 && j > 1 && (*x)[i - 1] == (*y)[j - 2] && (*x)[i - 2] == (*y)[j - 1]) {
                here = std::min(here, d[(i - 2) * width + j - 2] + 1);
            }
        }
    }
    return d.back();
}

std::size_t SlipsAllowed(std::string_view given) {
    const auto characters = CharactersOf(given);
    const std::size_t length = characters ? characters->size() : kMaxComparedCharacters;
    // Up to 4 characters allow 1 slip and 5 to 8 allow 2. Anything longer, or too long to compare,
    // allows 3.
    return length <= 4 ? 1 : length <= 8 ? 2 : 3;
}

std::optional<std::string_view> OnlyNearName(std::string_view given,
                                             std::span<const std::string_view> names) {
    // Starting one past the bound means only names within SlipsAllowed can ever be taken.
    std::size_t nearest = SlipsAllowed(given) + 1;
    std::optional<std::string_view> near;
    bool tie = false;
    for (const std::string_view name : names) {
        // The given name itself and a repeat of the current best are skipped, so a name listed
        // twice is not a tie with itself.
        if (name == given || (near && *near == name)) {
            continue;
        }
        const std::size_t slips = Slips(given, name);
        // A later name just as near marks a tie, which a strictly nearer one clears. With "bat"
        // and the names "cat" and "hat", both one slip off, nothing is returned.
        tie = tie || (slips == nearest && near);
        if (slips < nearest) {
            nearest = slips;
            near = name;
            tie = false;
        }
    }
    return tie ? std::nullopt : near;
}

std::string DidYouMean(std::string_view name) {
    return "; did you mean " + InQuotes(name) + "?";
}

std::string NearOrListed(std::string_view given, std::span<const std::string_view> names,
                         std::string_view listed) {
    // The same name written with other characters looks the same in the message: say so.
    const std::string composed = Nfc(given);
    for (const std::string_view name : names) {
        if (Nfc(name) == composed) {
            return "; did you mean " + InQuotes(name) +
                   ", the same name written with other characters (the two are one once composed, "
                   "Unicode NFC)?";
        }
    }
    if (const auto near = OnlyNearName(given, names)) {
        return DidYouMean(*near);
    }
    // With no names the message says there are none. Otherwise `listed` is followed by at most
    // eight quoted names.
    return names.empty() ? "; there are none"
                         : "; " + std::string(listed) + " " + QuotedList(names);
}

std::string QuotedList(std::span<const std::string_view> names, std::size_t most) {
    std::vector<std::string> quoted;
    // Only the first `most` names are quoted.
    for (std::size_t i = 0; i < names.size() && i < most; ++i) {
        quoted.push_back(InQuotes(names[i]));
    }
    // Past `most`, each shown name is followed by a comma and the total closes the list: ten names
    // with most 8 show eight, then "... (10 in all)".
    if (names.size() > most) {
        std::string list;
        for (const std::string& name : quoted) {
            list += name + ", ";
        }
        return list + "... (" + Grouped(names.size()) + " in all)";
    }
    // Joined takes string views, so they are made over `quoted`, which lives until this function
    // returns.
    const std::vector<std::string_view> words(quoted.begin(), quoted.end());
    return Joined(words);
}

std::string Joined(std::span<const std::string_view> words, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            // The separator before the last word is `last` between spaces, and every other one is
            // a comma: three words give "a, b and c". One word is returned alone, and none give an
            // empty text.
            text += i + 1 == words.size() ? " " + std::string(last) + " " : ", ";
        }
        text += words[i];
    }
    return text;
}

} // namespace sandbox
