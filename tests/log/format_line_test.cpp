// The log's own formatter: the bytes of every conversion it understands, and what it does with the
// rest.

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>

#include "log/format_line.h"

namespace {

// An explicit size lets tests hand over buffers smaller than the log's own; the returned length is
// passed back unchecked so callers can compare it themselves.
std::size_t FormatInto(char* buffer, std::size_t size, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::size_t length = veerbolt::FormatLine(buffer, size, format, args);
    va_end(args);
    return length;
}

// Formats into a buffer the size of the log's line buffer.
std::string Format(const char* format, ...) {
    // Same size as the log's line buffer, so at most 8191 characters plus the terminator, as
    // CutsAtTheBufferEndAndTerminates shows.
    char buffer[8192];
    std::va_list args;
    va_start(args, format);
    const std::size_t length = veerbolt::FormatLine(buffer, sizeof buffer, format, args);
    va_end(args);
    // The returned length is the count of characters actually written, the terminator excluded,
    // never the length the output would have had uncut.
    EXPECT_EQ(length, std::strlen(buffer));
    // The string is built up to the first NUL, which relies on FormatLine always terminating.
    return buffer;
}

// Builds a pointer from an exact bit pattern, so %p rows can test 0 and UINTPTR_MAX as well as
// mixed letters and digits.
void* Pointer(std::uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

// One row, at least, for every conversion, flag and modifier the formatter promises.
TEST(FormatLine, ConversionsGiveTheSameBytesOnEveryBuild) {
    // `actual` is formatted while the array is built, so every Format call runs before any
    // comparison; `label` names the failing row.
    struct Case {
        const char* label;
        std::string actual;
        std::string expected;
    };
    // %p always gives 16 upper-case hex digits; %05d of -42 puts the zeros after the sign; %I64X
    // of -1 prints the full 64-bit pattern; %5000d is clamped to a width of 4096, giving 4095
    // spaces and then 1.
    const Case cases[] = {
        {"%p with letter digits", Format("%p", Pointer(0x00007FFABCDEF012)), "00007FFABCDEF012"},
        {"%p null", Format("%p", Pointer(0)), "0000000000000000"},
        {"%p highest", Format("%p", Pointer(UINTPTR_MAX)), "FFFFFFFFFFFFFFFF"},
        {"companion line",
         Format("Fixsight is detected, base address %p, lockon target %p",
                Pointer(0x00007FFA12AB0000), Pointer(0x000001C2D3E4F5A6)),
         "Fixsight is detected, base address 00007FFA12AB0000, lockon target 000001C2D3E4F5A6"},
        {"%X bare", Format("%X", 0xABCu), "ABC"},
        {"%X space-padded", Format("[%5X]", 0xABCu), "[  ABC]"},
        {"%08X small", Format("%08X", 0xABCu), "00000ABC"},
        {"%08X full", Format("%08X", 0xDEADBEEFu), "DEADBEEF"},
        {"%I64X bare", Format("%I64X", 0xFEDCBA9876543210ull), "FEDCBA9876543210"},
        {"%16I64X right-aligned", Format("%16I64X", 0x1234ABCDull), "        1234ABCD"},
        {"%16I64X full", Format("%16I64X", 0xFEDCBA9876543210ull), "FEDCBA9876543210"},
        {"%016I64X zero-padded", Format("%016I64X", 0x1234ABCDull), "000000001234ABCD"},
        {"%d negative", Format("%d", INT_MIN), "-2147483648"},
        {"%d positive", Format("%d", 64), "64"},
        {"%d space-padded", Format("[%5d]", -42), "[  -42]"},
        {"%d zero-padded after the sign", Format("%05d", -42), "-0042"},
        {"%I64d lowest", Format("%I64d", INT64_MIN), "-9223372036854775808"},
        {"%I64d highest", Format("%I64d", INT64_MAX), "9223372036854775807"},
        {"%s", Format("%s (%d)", "IDebugLog", -64), "IDebugLog (-64)"},
        {"%s empty", Format("%s", ""), ""},
        {"%s null", Format("%s", static_cast<const char*>(nullptr)), "(null)"},
        {"%s space-padded, never zero-padded", Format("[%06s]", "ab"), "[    ab]"},
        {"%%", Format("100%%"), "100%"},
        {"width over the limit", Format("%5000d", 1), std::string(4095, ' ') + "1"},
        {"folder failure",
         Format("SHGetFolderPath %08X failed (result = %08X lasterr = %08X)", 5, 0x80070005u, 5u),
         "SHGetFolderPath 00000005 failed (result = 80070005 lasterr = 00000005)"},
        {"assertion for the result -1",
         Format("Assertion failed in %s (%d): %s (code = %16I64X (%I64d))", "IDebugLog", 64,
                "SUCCEEDED(err)", -1ll, -1ll),
         "Assertion failed in IDebugLog (64): SUCCEEDED(err) (code = FFFFFFFFFFFFFFFF (-1))"},
        {"assertion for E_FAIL", Format("(code = %16I64X (%I64d))", -2147467259ll, -2147467259ll),
         "(code = FFFFFFFF80004005 (-2147467259))"},
    };
    // EXPECT rather than ASSERT, so every wrong row is reported in one run.
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.label;
    }
}

// What the formatter does not understand is copied as it stands, and the argument it would have
// taken goes to the next conversion.
TEST(FormatLine, AnythingElseIsCopiedAndTakesNoArgument) {
    // Each format consumes one int, 7, and only the recognised %d may take it.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"%u|%d", "%u|7"},     {"%x|%d", "%x|7"},   {"%lld|%d", "%lld|7"},
        {"%-5d|%d", "%-5d|7"}, {"%*d|%d", "%*d|7"}, {"%I32d|%d", "%I32d|7"},
        {"%d|%", "7|%"},       {"%d|%08", "7|%08"}, {"%d|%I6", "7|%I6"},
    };
    // For "%u|%d" the %u is copied as text and the 7 goes to %d, giving "%u|7"; a trailing "%",
    // "%08" or "%I6" is copied unchanged after the 7.
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.format, 7), c.expected) << c.format;
    }
}

TEST(FormatLine, CutsAtTheBufferEndAndTerminates) {
    // Longer than any buffer used here, so the cut is certain.
    const std::string longText(10000, 'a');
    char buffer[8192 + 1];
    // A guard byte just past the size handed over: writing it would mean the formatter ignored
    // `size`.
    buffer[8192] = '#'; // beyond the size given: must stay untouched

    // With size 8192 the formatter writes 8191 characters and the terminator, and returns 8191,
    // not the uncut 10000.
    EXPECT_EQ(FormatInto(buffer, 8192, "%s", longText.c_str()), 8191u);
    EXPECT_EQ(std::string(buffer), longText.substr(0, 8191));
    EXPECT_EQ(buffer[8192], '#');

    // A cut inside a padded conversion.
    char small[6 + 1];
    small[6] = '#';
    // %08X of 0xABC would be "00000ABC"; a size of 6 leaves room for five characters and the
    // terminator, so the cut falls inside the zero padding.
    EXPECT_EQ(FormatInto(small, 6, "%08X", 0xABCu), 5u);
    EXPECT_STREQ(small, "00000");
    EXPECT_EQ(small[6], '#');
}

} // namespace
