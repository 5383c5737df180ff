// Text in NFC, held to Unicode's own cases (NormalizationTest.txt of the Unicode Character
// Database the build read), and IsNfc to what Nfc makes of the same text.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/unicode_normalization.h"

namespace sandbox {
namespace {

// "0044 0307" as UTF-8.
std::string FromCodePoints(const std::string& field) {
    std::istringstream codes(field);
    std::string out;
    std::string code;
    while (codes >> code) {
        AppendUtf8(out, static_cast<char32_t>(std::stoul(code, nullptr, 16)));
    }
    return out;
}

std::string Shown(const std::string& text) {
    std::string codes;
    ForEachUtf8Char(text, [&](const Utf8Char& c) {
        codes += (codes.empty() ? "" : " ") + std::to_string(static_cast<unsigned>(c.codePoint));
    });
    return codes;
}

// Each line: c1;c2;c3;c4;c5; where NFC(c1) = NFC(c2) = NFC(c3) = c2 and NFC(c4) = NFC(c5) = c4.
// Part 1 lists every character that normalization changes or that composes; every other
// character is its own NFC.
TEST(UnicodeNormalization, ComposesEveryCaseOfUnicodesOwnTest) {
    std::ifstream file(VEERBOLT_NORMALIZATION_TEST);
    ASSERT_TRUE(file) << VEERBOLT_NORMALIZATION_TEST;
    std::string line;
    bool inPart1 = false;
    std::set<char32_t> listed;
    std::size_t cases = 0;
    while (std::getline(file, line)) {
        if (line.starts_with("@Part")) {
            inPart1 = line.starts_with("@Part1");
            continue;
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string field; columns.size() < 5 && std::getline(fields, field, ';');) {
            columns.push_back(FromCodePoints(field));
        }
        ASSERT_EQ(columns.size(), 5u) << line;
        SCOPED_TRACE(line);
        for (int i = 0; i < 5; ++i) {
            const std::string& expected = i < 3 ? columns[1] : columns[3];
            EXPECT_EQ(Shown(Nfc(columns[i])), Shown(expected)) << "column " << i + 1;
            EXPECT_EQ(IsNfc(columns[i]), columns[i] == expected) << "column " << i + 1;
        }
        if (inPart1) {
            listed.insert(static_cast<char32_t>(std::stoul(line, nullptr, 16)));
        }
        ++cases;
    }
    ASSERT_GT(cases, 0u) << "no case read";
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || listed.count(c) != 0) {
            continue;
        }
        std::string text;
        AppendUtf8(text, c);
        ASSERT_EQ(Nfc(text), text) << "U+" << std::hex << static_cast<unsigned>(c);
        ASSERT_TRUE(IsNfc(text)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

// What Unicode's cases do not hold: bytes that are not UTF-8, which stay as they are, and marks
// around them and around plain ASCII.
TEST(UnicodeNormalization, KeepsWhatIsNotUtf8AndComposesAroundIt) {
    const struct {
        std::string text;
        std::string nfc;
    } cases[] = {
        {"J\x6F\xCC\x88rmungandr", "J\xC3\xB6rmungandr"}, // o and a combining diaeresis: ö
        {"J\xC3\xB6rmungandr", "J\xC3\xB6rmungandr"},
        {"\xFF\x6F\xCC\x88", "\xFF\xC3\xB6"},  // a stray byte, then o and the mark
        {"\x6F\xFF\xCC\x88", "o\xFF\xCC\x88"}, // a stray byte between: nothing to join
        {"\xCC\x88\x6F", "\xCC\x88o"},         // a mark with nothing before it stays
        {"ab\x6F\xCC\xA3\xCC\x88", "ab\xE1\xBB\x8D\xCC\x88"}, // dot below first, then joined
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Printable(c.text));
        EXPECT_EQ(Nfc(c.text), c.nfc);
        EXPECT_EQ(IsNfc(c.text), c.text == c.nfc);
    }
}

} // namespace
} // namespace sandbox
