// Names as a terminal and a picture show them: hidden characters escaped, columns counted as a
// terminal counts them, long names cut with an ellipsis, lines wrapped by columns, and messages
// that quote a bounded excerpt; and the JSON writer, which keeps every text exact but shows no
// hidden character raw.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "sandbox/common/columns.h"
#include "sandbox/common/json_writer.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/common/text_writer.h"
#include "sandbox/common/unicode_properties.h"

namespace sandbox {
namespace {

TEST(ShownText, HiddenCharactersAreEscapedAndEverythingElseStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"w\u202Eolf", "w\\u202Eolf"},              // right-to-left override
        {"gh\u200Bost", "gh\\u200Bost"},            // zero-width space
        {"\u2066wolf\u2069", "\\u2066wolf\\u2069"}, // isolates
        {"a\u200Db\u200Ec\u200Fd", "a\\u200Db\\u200Ec\\u200Fd"},
        {"\uFEFFwolf\u00AD", "\\uFEFFwolf\\u00AD"}, // byte order mark, soft hyphen
        {"one\u2028two", "one\\u2028two"},          // line separator
        {"\u3164", "\\u3164"},                      // Hangul filler
        {"wolf\U000E0041", "wolf\\U000E0041"},      // a tag character
        {"A\uFE00", "A\\uFE00"},                    // variation selector
        {"\x1B[2J\xFF", "\\x1B[2J\\xFF"},
        // Kept: letters of any script, combining marks, wide characters, emoji, spaces.
        {"J\u00F6rmungandr", "J\u00F6rmungandr"},
        {"Jo\u0308rmungandr", "Jo\u0308rmungandr"},
        {"\u72FC\u72FC\u72FC", "\u72FC\u72FC\u72FC"},
        {"\U0001F43A wolf\u00A0pack", "\U0001F43A wolf\u00A0pack"},
        {"\u05D6\u05D0\u05D1", "\u05D6\u05D0\u05D1"}, // Hebrew letters keep their direction
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(Printable(text), shown) << text;
    }
}

TEST(ShownText, ColumnsAreCountedAsATerminalCountsThem) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"wolf", 4},
        {"", 0},
        {"J\u00F6rmungandr", 11},        // precomposed
        {"Jo\u0308rmungandr", 11},       // with a combining diaeresis
        {"\u72FC\u72FC\u72FC", 6},       // CJK ideographs
        {"\uFF37\uFF4F\uFF4C\uFF46", 8}, // full-width Latin
        {"\uD55C\uAD6D", 4},             // Hangul syllables
        {"\u1112\u1161\u11AB", 2},       // one syllable of conjoining jamo
        {"\U0001F43A", 2},               // an emoji of wide presentation
        {"e\u0301\u0302", 1},            // two marks on one letter
        {"\u2026", 1},                   // the ellipsis
    };
    for (const auto& [text, columns] : cases) {
        EXPECT_EQ(ColumnsOf(text), columns) << text;
    }
    EXPECT_STRNE(UnicodeVersion(), "");
}

TEST(ShownText, LongNamesAreCutToTheirColumnsWithAnEllipsis) {
    const struct {
        const char* text;
        std::size_t columns;
        const char* shown;
    } cases[] = {
        {"wolf", 4, "wolf"},
        {"wolves", 4, "wol\u2026"},
        {"\u72FC\u72FC\u72FC", 6, "\u72FC\u72FC\u72FC"},
        {"\u72FC\u72FC\u72FC", 5, "\u72FC\u72FC\u2026"},
        {"\u72FC\u72FC\u72FC", 4, "\u72FC\u2026"},     // a wide character never straddles the cut
        {"e\u0301e\u0301e\u0301", 2, "e\u0301\u2026"}, // a mark stays with its letter
        {"gh\u200Bost", 8, "gh\u2026"}, // an escape counts as shown, and is never cut
        {"gh\u200Bost", 9, "gh\\u200B\u2026"},
        {"", 3, ""},
    };
    for (const auto& c : cases) {
        const std::string shown = Shortened(c.text, c.columns);
        EXPECT_EQ(shown, c.shown) << c.text << " in " << c.columns;
        EXPECT_LE(ColumnsOf(shown), c.columns);
    }
    // Only what is kept is looked at: a name of many megabytes gives a short one.
    const std::string huge(32u << 20, 'n');
    EXPECT_EQ(Shortened(huge, 32), std::string(31, 'n') + "\u2026");
}

TEST(ShownText, LinesWrapByColumnsBetweenWordsAndNeverInsideACharacter) {
    const struct {
        const char* text;
        std::size_t columns;
        std::vector<std::string> lines;
    } cases[] = {
        {"the grey wolf", 8, {"the grey", "wolf"}},
        {"the grey wolf", 9, {"the grey", "wolf"}}, // a space at the edge ends the line
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word longer than a line
        {"\u72FC\u72FC\u72FC \u72FC", 4, {"\u72FC\u72FC", "\u72FC", "\u72FC"}},
        {"\u72FC\u72FC\u72FC", 3, {"\u72FC", "\u72FC", "\u72FC"}},
        {"", 5, {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wrap(c.text, c.columns), c.lines) << c.text << " in " << c.columns;
    }
}

TEST(ShownText, BlankNamesAreToldFromNamesThatShow) {
    for (const char* blank : {"", "   ", "\t", "\u3000\u00A0", "\u200B\u2060", " \uFEFF "}) {
        EXPECT_TRUE(IsBlank(blank)) << Printable(blank);
    }
    for (const char* shows : {"a", " a ", "\u72FC", "\u200Bx", "\xFF"}) {
        EXPECT_FALSE(IsBlank(shows)) << Printable(shows);
    }
}

TEST(ShownText, MessagesQuoteABoundedExcerpt) {
    EXPECT_EQ(InQuotes("wolf"), "\"wolf\"");
    EXPECT_EQ(InQuotes(std::string(10u << 20, 'x')),
              "\"" + std::string(kMaxQuotedCharacters, 'x') + "...\"");
    // Characters, not bytes, and shown as Printable shows them.
    const std::string wide = std::string(kMaxQuotedCharacters, ' ') + "\u72FC";
    EXPECT_EQ(Excerpt("\u72FC" + wide),
              "\u72FC" + std::string(kMaxQuotedCharacters - 1, ' ') + "...");
    EXPECT_EQ(Excerpt("a\u202Eb"), "a\\u202Eb");
}

TEST(ShownText, JsonKeepsEveryTextExactWithNoHiddenCharacterRaw) {
    const std::string texts[] = {
        "w\u202Eolf",           "gh\u200Bost",  "wolf\U000E0041",
        "\u72FC \"q\" \\ \n\t", "\x7F\xC2\x9B", "plain",
    };
    for (const std::string& text : texts) {
        const std::string quoted = Quote(text);
        EXPECT_EQ(nlohmann::json::parse(quoted).get<std::string>(), text) << quoted;
        for (const char* raw : {"\u202E", "\u200B", "\U000E0041", "\x7F", "\xC2\x9B"}) {
            EXPECT_THAT(quoted, testing::Not(testing::HasSubstr(raw)));
        }
    }
    EXPECT_EQ(Quote("w\u202Eolf"), "\"w\\u202eolf\"");
    EXPECT_EQ(Quote("wolf\U000E0041"), "\"wolf\\udb40\\udc41\"");
}

// In a page's <script> element nothing may end the element, open a comment or end a line of an
// older script; in a file the same characters stay as they are.
TEST(ShownText, JsonForAPageScriptEscapesWhatCouldEndTheScript) {
    auto written = [](std::string_view text, JsonFor use) {
        return WrittenText([&](TextWriter& out) { JsonWriter(out, use).String(text); });
    };
    const std::pair<const char*, const char*> cases[] = {
        {"</script><!--", "\"\\u003c/script\\u003e\\u003c!--\""},
        {"a & b", "\"a \\u0026 b\""},
        {"one\u2028two\u2029", "\"one\\u2028two\\u2029\""},
        {"\u72FC \"q\"", "\"\u72FC \\\"q\\\"\""},
    };
    for (const auto& [text, page] : cases) {
        EXPECT_EQ(written(text, JsonFor::PageScript), page) << text;
        EXPECT_EQ(nlohmann::json::parse(written(text, JsonFor::PageScript)).get<std::string>(),
                  text);
    }
    EXPECT_EQ(written("a < b & c > d", JsonFor::File), "\"a < b & c > d\"");
}

} // namespace
} // namespace sandbox
