// A place in a scenario's text as a message shows it: the line and column, and the line with a
// caret under the place, whatever the line holds and however long it is.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sandbox/common/columns.h"
#include "sandbox/scenario/text_place.h"

namespace sandbox {
namespace {

// The two shown lines: the line with its number, the caret under the place.
std::string Shown(const std::string& line, std::size_t caret, std::size_t number = 1) {
    const std::string gutter = "    " + std::to_string(number) + " | ";
    return gutter + line + "\n" + std::string(gutter.size() - 2, ' ') + "| " +
           std::string(caret, ' ') + "^\n";
}

std::string Repeated(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(TextPlace, ShowsTheLineAndACaretUnderThePlace) {
    const std::string wolves = "\xE7\x8B\xBC\xE7\x8B\xBC"; // 狼狼: two columns each
    const struct {
        const char* what;
        std::string text;
        std::size_t offset;
        const char* place;
        std::string shown;
    } cases[] = {
        {"the first line", "[1, x]", 4, "1:5", Shown("[1, x]", 4)},
        {"a later line", "[\n  1,\n  x]", 9, "3:3", Shown("  x]", 2, 3)},
        {"CR LF line ends", "[\r\n  x]\r\n", 5, "2:3", Shown("  x]", 2, 2)},
        {"a tab, shown as one space", "[\t\tx]", 3, "1:4", Shown("[  x]", 3)},
        {"wide characters before", "[\"" + wolves + "\", x]", 11, "1:8",
         Shown("[\"" + wolves + "\", x]", 9)},
        {"an invisible character, escaped", "[\"a\xE2\x80\x8B\", x]", 9, "1:8",
         Shown("[\"a\\u200B\", x]", 12)},
        {"a byte that is not UTF-8", "\xFF x", 2, "1:3", Shown("\\xFF x", 5)},
        {"the end of the text", "{", 1, "1:2", Shown("{", 1)},
        {"the end of a line", "[1,\n", 3, "1:4", Shown("[1,", 3)},
        {"after the last line feed", "[1,\n", 4, "2:1", Shown("", 0, 2)},
        {"a long line, the place at its end", std::string(1000000, ' ') + "x", 1000000, "1:1000001",
         Shown("..." + std::string(99, ' ') + "x", 102)},
        {"a long line, the place at its start", "x" + std::string(1000000, ' '), 0, "1:1",
         Shown("x" + std::string(99, ' ') + "...", 0)},
        {"a long line, the place inside", std::string(500, 'a') + "x" + std::string(500, 'b'), 500,
         "1:501", Shown("..." + std::string(40, 'a') + "x" + std::string(59, 'b') + "...", 43)},
        // Escapes take four columns each: fewer of them fit, and the caret still finds the place.
        {"a long line of escapes", std::string(3000, '\x01') + "x", 3000, "1:3001",
         Shown("..." + Repeated("\\x01", 24) + "x", 3 + 24 * 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceText(PlaceOf(c.text, c.offset)), c.place);
        EXPECT_EQ(ShownPlace(c.text, c.offset), c.shown);
    }
}

TEST(TextPlace, ALineOfAnyLengthIsShownInBoundedColumns) {
    const std::string line(20 << 20, '\x1B');
    for (const std::size_t offset : {std::size_t{0}, line.size() / 2, line.size()}) {
        SCOPED_TRACE(offset);
        const std::string shown = ShownPlace(line, offset);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2);
        // The gutter, the columns, and "..." on each side.
        EXPECT_LE(ColumnsOf(shown.substr(0, shown.find('\n'))),
                  std::string("    1 | ").size() + kMaxShownColumns + 6);
    }
}

} // namespace
} // namespace sandbox
