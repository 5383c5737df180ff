#pragma once
// Text laid out in columns as a terminal lays it out: a wide East Asian character takes two, a
// combining mark none, anything else one. The same counts place the pictures' labels.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// What ends a shortened text.
inline constexpr std::string_view kEllipsis = "\u2026";

// The columns that `shown` takes up: text as Printable wrote it.
std::size_t ColumnsOf(std::string_view shown);

// `text` as Printable shows it, cut to at most `columns` columns and ended with "…" when cut; in
// time linear in what is kept, however long the text.
std::string Shortened(std::string_view text, std::size_t columns);

// Appends `shown` and then spaces up to `columns` columns, or one space when it is that wide;
// `width` is ColumnsOf(shown), when it is known.
void AppendPadded(std::string& out, std::string_view shown, std::size_t columns);
void AppendPadded(std::string& out, std::string_view shown, std::size_t width, std::size_t columns);

// `shown` in lines of at most `columns` columns, broken between words where there are words to
// break, never inside a character; in time linear in the text's length.
std::vector<std::string> Wrap(std::string_view shown, std::size_t columns);

} // namespace sandbox
