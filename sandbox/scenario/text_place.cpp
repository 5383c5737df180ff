#include "sandbox/scenario/text_place.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "sandbox/common/columns.h"
#include "sandbox/common/printable_text.h"

namespace sandbox {
namespace {

// A byte that starts a character: anything but a UTF-8 continuation byte.
bool StartsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// Where the line that holds byte `offset` starts and ends (before its line feed, and before a
// carriage return that comes just before that).
std::size_t LineStart(std::string_view text, std::size_t offset) {
    const std::size_t feed = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    return feed == std::string_view::npos ? 0 : feed + 1;
}

std::size_t LineEnd(std::string_view text, std::size_t offset) {
    std::size_t end = std::min(text.find('\n', offset), text.size());
    if (end > offset && text[end - 1] == '\r' && end < text.size()) {
        --end;
    }
    return end;
}

// How one character of the line is shown.
void AppendShown(std::string& out, const Utf8Char& c) {
    if (c.valid && c.codePoint == '\t') {
        out += ' ';
    } else {
        AppendPrintable(out, c);
    }
}

} // namespace

TextPlace PlaceOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    TextPlace place;
    place.line += static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::string_view line = before.substr(LineStart(text, offset));
    place.column +=
        static_cast<std::size_t>(std::count_if(line.begin(), line.end(), StartsCharacter));
    return place;
}

std::string PlaceText(const TextPlace& place) {
    return std::to_string(place.line) + ":" + std::to_string(place.column);
}

std::string ShownPlace(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::size_t lineStart = LineStart(text, offset);
    const std::string_view line = text.substr(0, std::max(LineEnd(text, offset), offset));

    // The characters around the place as they are shown, never more than can be shown.
    struct Piece {
        std::string shown;
        std::size_t columns;
    };
    const auto piecesFrom = [&line](std::size_t at, std::size_t end, std::size_t most) {
        std::vector<Piece> pieces;
        while (at < end && pieces.size() < most) {
            const Utf8Char c = DecodeUtf8At(line, at);
            Piece& piece = pieces.emplace_back();
            AppendShown(piece.shown, c);
            piece.columns = ColumnsOf(piece.shown);
            at += c.bytes.size();
        }
        return std::pair(std::move(pieces), at);
    };
    std::size_t from = offset;
    for (std::size_t back = 0; from > lineStart && back < kMaxShownColumns;) {
        --from;
        back += StartsCharacter(text[from]) ? 1 : 0;
    }
    auto [before, beforeEnd] = piecesFrom(from, offset, kMaxShownColumns);
    const auto [after, afterEnd] = piecesFrom(offset, line.size(), kMaxShownColumns);
    const auto columnsOf = [](const std::vector<Piece>& pieces) {
        std::size_t columns = 0;
        for (const Piece& piece : pieces) {
            columns += piece.columns;
        }
        return columns;
    };

    // Before the place, as much as leaves room for what follows it, and at least
    // kMaxShownBefore columns where there are that many; after it, what room is left.
    std::size_t beforeColumns = columnsOf(before);
    const std::size_t afterColumns = columnsOf(after);
    const bool cutBefore = from > lineStart || beforeColumns + afterColumns > kMaxShownColumns;
    const std::size_t roomBefore =
        std::max(kMaxShownBefore, kMaxShownColumns - std::min(afterColumns, kMaxShownColumns));
    std::size_t first = 0;
    while (cutBefore && beforeColumns > roomBefore) {
        beforeColumns -= before[first++].columns;
    }
    std::string shown = first > 0 || from > lineStart ? "..." : "";
    const std::size_t caret = shown.size() + beforeColumns;
    for (std::size_t i = first; i < before.size(); ++i) {
        shown += before[i].shown;
    }
    std::size_t used = beforeColumns;
    std::size_t taken = 0;
    for (; taken < after.size() && (taken == 0 || used + after[taken].columns <= kMaxShownColumns);
         ++taken) {
        shown += after[taken].shown;
        used += after[taken].columns;
    }
    if (taken < after.size() || afterEnd < line.size()) {
        shown += "...";
    }

    const std::string number = std::to_string(PlaceOf(text, offset).line);
    const std::size_t width = std::max<std::size_t>(number.size(), 5);
    std::string out = std::string(width - number.size(), ' ') + number + " | " + shown + "\n";
    out += std::string(width, ' ') + " | " + std::string(caret, ' ') + "^\n";
    return out;
}

} // namespace sandbox
