#include "sandbox/common/columns.h"

#include <algorithm>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/unicode_properties.h"

namespace sandbox {
namespace {

std::size_t ColumnsOf(const Utf8Char& c) {
    if (!c.valid) {
        return 1; // a stray byte: a terminal draws a replacement character
    }
    switch (LookOf(c.codePoint)) {
    case CharacterLook::Hidden:
    case CharacterLook::Combining:
        return 0;
    case CharacterLook::Wide:
        return 2;
    case CharacterLook::Narrow:
        break;
    }
    return 1;
}

} // namespace

std::size_t ColumnsOf(std::string_view shown) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < shown.size();) {
        const std::size_t plain = EndOfPlainAscii(shown, at); // a column each
        columns += plain - at;
        if (plain == shown.size()) {
            break;
        }
        const Utf8Char c = DecodeUtf8At(shown, plain);
        columns += ColumnsOf(c);
        at = plain + c.bytes.size();
    }
    return columns;
}

std::string Shortened(std::string_view text, std::size_t columns) {
    std::string out;
    std::size_t used = 0;
    std::size_t fitsWithEllipsis = 0; // how much of `out` leaves a column for the ellipsis
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8At(text, at);
        const std::size_t before = out.size();
        AppendPrintable(out, c);
        used += IsEscaped(c) ? out.size() - before : ColumnsOf(c);
        if (used > columns) {
            out.resize(fitsWithEllipsis);
            out += kEllipsis;
            return out;
        }
        if (used < columns) {
            fitsWithEllipsis = out.size();
        }
        at += c.bytes.size();
    }
    return out;
}

void AppendPadded(std::string& out, std::string_view shown, std::size_t columns) {
    AppendPadded(out, shown, ColumnsOf(shown), columns);
}

void AppendPadded(std::string& out, std::string_view shown, std::size_t width,
                  std::size_t columns) {
    out += shown;
    out.append(width >= columns ? 1 : columns - width, ' ');
}

std::vector<std::string> Wrap(std::string_view shown, std::size_t columns) {
    constexpr std::size_t kNone = std::string_view::npos;
    columns = std::max<std::size_t>(columns, 1);
    std::vector<std::string> lines;
    std::size_t start = 0;        // where the line being filled begins
    std::size_t width = 0;        // its columns so far
    std::size_t space = kNone;    // its last space after its first character
    std::size_t widthAtSpace = 0; // its columns up to and with that space
    for (std::size_t at = 0; at < shown.size();) {
        const Utf8Char c = DecodeUtf8At(shown, at);
        const std::size_t w = ColumnsOf(c);
        const bool isSpace = c.valid && c.codePoint == ' ';
        if (width + w > columns && at > start) {
            if (isSpace) { // the line ends just before this space, which goes with neither line
                lines.emplace_back(shown.substr(start, at - start));
                start = at + 1;
                width = 0;
            } else if (space != kNone) { // at the last space, likewise
                lines.emplace_back(shown.substr(start, space - start));
                start = space + 1;
                width -= widthAtSpace;
            } else { // a word longer than a line: inside it
                lines.emplace_back(shown.substr(start, at - start));
                start = at;
                width = 0;
            }
            space = kNone;
            if (isSpace) {
                at += 1;
            }
            continue; // anything else again, against the new line
        }
        if (isSpace && at > start) {
            space = at;
            widthAtSpace = width + w;
        }
        width += w;
        at += c.bytes.size();
    }
    if (start < shown.size() || lines.empty()) {
        lines.emplace_back(shown.substr(start));
    }
    return lines;
}

} // namespace sandbox
