#pragma once
// A place in a scenario's text as a person finds it: its line and column, and the line itself with
// a caret under the place, as a compiler shows an error:
//
//        4 |     { "name": "wolf", "position": [1, 2] },
//          |                                   ^
//
// The line is shown as every text from a user is (printable_text.h: invisible characters and
// bytes that are not UTF-8 as escapes, a tab as one space) and cut to a window around the place,
// with "..." where it was cut, so that a line of 50 MB is shown as one short line; the caret
// stands under the place in the columns a terminal gives what is shown before it (columns.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace sandbox {

struct TextPlace {
    std::size_t line = 1;   // from 1
    std::size_t column = 1; // from 1, in characters
};

// The place of byte `offset` (at most text.size()).
TextPlace PlaceOf(std::string_view text, std::size_t offset);

// "LINE:COLUMN", as a message names a place after a file's name.
std::string PlaceText(const TextPlace& place);

// The two lines that show byte `offset` of `text`, each ending in a line feed: the line with its
// number, and the caret under the place. A line that would take more than kMaxShownColumns
// columns is shown as a window of them around the place, with at least kMaxShownBefore columns
// before it where the line has them.
std::string ShownPlace(std::string_view text, std::size_t offset);

inline constexpr std::size_t kMaxShownColumns = 100;
inline constexpr std::size_t kMaxShownBefore = 40;

} // namespace sandbox
