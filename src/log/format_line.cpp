#include "log/format_line.h"

#include <cstdint>
#include <cstring>

namespace veerbolt {
namespace {

// Appends to a fixed buffer, cutting at its end and keeping room for the terminator.
class LineWriter {
public:
    LineWriter(char* buffer, std::size_t size) : buffer_(buffer), size_(size) {}

    void Put(char c) {
        if (length_ + 1 < size_) {
            buffer_[length_++] = c;
        }
    }
    void Put(const char* text, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Put(text[i]);
        }
    }
    void Repeat(char c, int count) {
        for (int i = 0; i < count; ++i) {
            Put(c);
        }
    }
    std::size_t Finish() {
        if (size_ > 0) {
            buffer_[length_] = '\0';
        }
        return length_;
    }

private:
    char* buffer_;
    std::size_t size_;
    std::size_t length_ = 0;
};

// No line is that wide; keeps every count in range.
constexpr int kMaxWidth = 4096;

struct Directive {
    bool zeroPad = false;
    int width = 0;
    bool wide = false; // I64: the argument is 64 bits wide
};

// Writes `body`, after an optional sign, right-aligned in the directive's width: zeros between
// the sign and the digits when asked for and the body is a number, else spaces before both.
void PutPadded(LineWriter& out, const Directive& directive, char sign, const char* body,
               std::size_t length, bool numeric) {
    const int used = static_cast<int>(length) + (sign != '\0' ? 1 : 0);
    const int padding = directive.width > used ? directive.width - used : 0;
    const bool zeros = directive.zeroPad && numeric;
    if (!zeros) {
        out.Repeat(' ', padding);
    }
    if (sign != '\0') {
        out.Put(sign);
    }
    if (zeros) {
        out.Repeat('0', padding);
    }
    out.Put(body, length);
}

// Digits of `value` in `base`, most significant first, into the end of `digits`.
std::size_t ToDigits(std::uint64_t value, unsigned base, char (&digits)[24], const char** first) {
    char* end = digits + sizeof digits;
    char* cursor = end;
    do {
        *--cursor = "0123456789ABCDEF"[value % base];
        value /= base;
    } while (value != 0);
    *first = cursor;
    return static_cast<std::size_t>(end - cursor);
}

// Reads the flag, width and length of a directive; leaves `cursor` on its conversion character.
Directive ParseDirective(const char*& cursor) {
    Directive directive;
    if (*cursor == '0') {
        directive.zeroPad = true;
        ++cursor;
    }
    while (*cursor >= '0' && *cursor <= '9') {
        directive.width = directive.width * 10 + (*cursor++ - '0');
        if (directive.width > kMaxWidth) {
            directive.width = kMaxWidth;
        }
    }
    if (cursor[0] == 'I' && cursor[1] == '6' && cursor[2] == '4') {
        directive.wide = true;
        cursor += 3;
    }
    return directive;
}

} // namespace

std::size_t FormatLine(char* buffer, std::size_t size, const char* format, std::va_list args) {
    LineWriter out(buffer, size);
    std::va_list ap;
    va_copy(ap, args);
    for (const char* cursor = format; *cursor != '\0';) {
        if (*cursor != '%') {
            out.Put(*cursor++);
            continue;
        }
        const char* directiveStart = cursor++;
        const Directive directive = ParseDirective(cursor);

        char digits[24];
        const char* first = nullptr;
        const char conversion = *cursor;
        switch (conversion) {
        case 'd': {
            const std::int64_t value = directive.wide ? va_arg(ap, long long) : va_arg(ap, int);
            const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                      : static_cast<std::uint64_t>(value);
            const std::size_t count = ToDigits(magnitude, 10, digits, &first);
            PutPadded(out, directive, value < 0 ? '-' : '\0', first, count, true);
            break;
        }
        case 'X': {
            const std::uint64_t value =
                directive.wide ? va_arg(ap, unsigned long long) : va_arg(ap, unsigned);
            const std::size_t count = ToDigits(value, 16, digits, &first);
            PutPadded(out, directive, '\0', first, count, true);
            break;
        }
        case 'p': {
            // Always 16 upper-case digits with leading zeros, whatever the run-time would print.
            auto value = static_cast<std::uint64_t>(
                reinterpret_cast<std::uintptr_t>(va_arg(ap, const void*)));
            char hex[16];
            for (int i = 15; i >= 0; --i) {
                hex[i] = "0123456789ABCDEF"[value & 0xF];
                value >>= 4;
            }
            PutPadded(out, directive, '\0', hex, sizeof hex, false);
            break;
        }
        case 's': {
            const char* text = va_arg(ap, const char*);
            if (text == nullptr) {
                text = "(null)";
            }
            PutPadded(out, directive, '\0', text, std::strlen(text), false);
            break;
        }
        case '%':
            out.Put('%');
            break;
        default:
            // Not understood, or cut off by the format's end: copied as it stands.
            out.Put(directiveStart, static_cast<std::size_t>(cursor - directiveStart));
            if (conversion == '\0') {
                va_end(ap);
                return out.Finish();
            }
            out.Put(conversion);
            break;
        }
        ++cursor;
    }
    va_end(ap);
    return out.Finish();
}

} // namespace veerbolt
