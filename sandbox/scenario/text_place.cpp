#include "sandbox/scenario/text_place.h"

#include <algorithm>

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
    const std::size_t lineEnd = std::max(LineEnd(text, offset), offset);

    // Back from the place by characters, then forward by them: never more of the line than shown.
    std::size_t from = offset;
    for (std::size_t characters = 0; from > lineStart && characters < kMaxShownBefore;) {
        --from;
        characters += StartsCharacter(text[from]) ? 1 : 0;
    }
    std::string shown = from > lineStart ? "..." : "";
    std::size_t columns = shown.size();
    std::size_t caret = std::string::npos;
    std::size_t at = from;
    for (std::size_t characters = 0; at < lineEnd; ++characters) {
        if (at >= offset) {
            if (characters >= kMaxShownBefore + kMaxShownFrom) {
                break;
            }
            caret = std::min(caret, columns);
        }
        const Utf8Char c = DecodeUtf8At(text.substr(0, lineEnd), at);
        const std::size_t before = shown.size();
        AppendShown(shown, c);
        columns += ColumnsOf(std::string_view(shown).substr(before));
        at += c.bytes.size();
    }
    caret = std::min(caret, columns); // the place is the end of the line
    if (at < lineEnd) {
        shown += "...";
    }

    const std::string number = std::to_string(PlaceOf(text, offset).line);
    const std::size_t width = std::max<std::size_t>(number.size(), 5);
    std::string out = std::string(width - number.size(), ' ') + number + " | " + shown + "\n";
    out += std::string(width, ' ') + " | " + std::string(caret, ' ') + "^\n";
    return out;
}

} // namespace sandbox
