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
    bool leftAlign = false;
    bool zeroPad = false;
    bool plus = false;
    bool space = false;
    int width = 0;
};

// Writes `body` (with an optional sign) padded to the directive's width.
void PutPadded(LineWriter& out, const Directive& directive, char sign, const char* body, std::size_t length,
               bool numeric) {
    const int used = static_cast<int>(length) + (sign != '\0' ? 1 : 0);
    const int padding = directive.width > used ? directive.width - used : 0;
    if (directive.leftAlign) {
        if (sign != '\0') {
            out.Put(sign);
        }
        out.Put(body, length);
        out.Repeat(' ', padding);
    } else if (directive.zeroPad && numeric) {
        if (sign != '\0') {
            out.Put(sign);
        }
        out.Repeat('0', padding);
        out.Put(body, length);
    } else {
        out.Repeat(' ', padding);
        if (sign != '\0') {
            out.Put(sign);
        }
        out.Put(body, length);
    }
}

// Digits of `value` in `base`, most significant first, into the end of `digits`.
std::size_t ToDigits(std::uint64_t value, unsigned base, bool upper, char (&digits)[24],
                     const char** first) {
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char* end = digits + sizeof digits;
    char* cursor = end;
    do {
        *--cursor = alphabet[value % base];
        value /= base;
    } while (value != 0);
    *first = cursor;
    return static_cast<std::size_t>(end - cursor);
}

enum class Length { Int, Char, Short, Long, LongLong, Size, Max, Diff, Int64 };

std::int64_t SignedArgument(Length length, std::va_list& args) {
    switch (length) {
    case Length::Char:
        return static_cast<signed char>(va_arg(args, int));
    case Length::Short:
        return static_cast<short>(va_arg(args, int));
    case Length::Long:
        return va_arg(args, long);
    case Length::LongLong:
    case Length::Int64:
        return va_arg(args, long long);
    case Length::Size:
    case Length::Diff:
        return static_cast<std::int64_t>(va_arg(args, std::ptrdiff_t));
    case Length::Max:
        return static_cast<std::int64_t>(va_arg(args, std::intmax_t));
    case Length::Int:
        break;
    }
    return va_arg(args, int);
}

std::uint64_t UnsignedArgument(Length length, std::va_list& args) {
    switch (length) {
    case Length::Char:
        return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::Short:
        return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::Long:
        return va_arg(args, unsigned long);
    case Length::LongLong:
    case Length::Int64:
        return va_arg(args, unsigned long long);
    case Length::Size:
    case Length::Diff:
        return va_arg(args, std::size_t);
    case Length::Max:
        return static_cast<std::uint64_t>(va_arg(args, std::uintmax_t));
    case Length::Int:
        break;
    }
    return va_arg(args, unsigned);
}

Length ParseLength(const char*& cursor) {
    switch (*cursor) {
    case 'h':
        if (cursor[1] == 'h') {
            cursor += 2;
            return Length::Char;
        }
        ++cursor;
        return Length::Short;
    case 'l':
        if (cursor[1] == 'l') {
            cursor += 2;
            return Length::LongLong;
        }
        ++cursor;
        return Length::Long;
    case 'z':
        ++cursor;
        return Length::Size;
    case 'j':
        ++cursor;
        return Length::Max;
    case 't':
        ++cursor;
        return Length::Diff;
    case 'I':
        if (cursor[1] == '6' && cursor[2] == '4') {
            cursor += 3;
            return Length::Int64;
        }
        break;
    default:
        break;
    }
    return Length::Int;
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
        const char* conversionStart = cursor++;
        Directive directive;
        for (bool flag = true; flag;) {
            switch (*cursor) {
            case '-':
                directive.leftAlign = true;
                ++cursor;
                break;
            case '0':
                directive.zeroPad = true;
                ++cursor;
                break;
            case '+':
                directive.plus = true;
                ++cursor;
                break;
            case ' ':
                directive.space = true;
                ++cursor;
                break;
            default:
                flag = false;
                break;
            }
        }
        if (*cursor == '*') {
            const int width = va_arg(ap, int);
            directive.leftAlign = directive.leftAlign || width < 0;
            // Widened before negating: the lowest int has no positive counterpart.
            const long long magnitude = width < 0 ? -static_cast<long long>(width) : width;
            directive.width = static_cast<int>(magnitude < kMaxWidth ? magnitude : kMaxWidth);
            ++cursor;
        } else {
            while (*cursor >= '0' && *cursor <= '9') {
                directive.width = directive.width * 10 + (*cursor++ - '0');
                if (directive.width > kMaxWidth) {
                    directive.width = kMaxWidth;
                }
            }
        }
        const Length length = ParseLength(cursor);

        char digits[24];
        const char* first = nullptr;
        const char conversion = *cursor;
        switch (conversion) {
        case 'd':
        case 'i': {
            const std::int64_t value = SignedArgument(length, ap);
            const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                      : static_cast<std::uint64_t>(value);
            const std::size_t count = ToDigits(magnitude, 10, false, digits, &first);
            const char sign = value < 0 ? '-' : directive.plus ? '+' : directive.space ? ' ' : '\0';
            PutPadded(out, directive, sign, first, count, true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const std::uint64_t value = UnsignedArgument(length, ap);
            const unsigned base = conversion == 'u' ? 10 : 16;
            const std::size_t count = ToDigits(value, base, conversion == 'X', digits, &first);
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
        case 'c': {
            const char c = static_cast<char>(va_arg(ap, int));
            PutPadded(out, directive, '\0', &c, 1, false);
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
            // Unknown or cut-off conversion: copy it as it stands.
            out.Put(conversionStart, static_cast<std::size_t>(cursor - conversionStart));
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
