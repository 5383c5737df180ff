// The scenario's JSON reader on the edges of the JSON grammar, each text read by nlohmann::json
// as well: a row says what each of the two decides and, where they differ, which rule of the
// reader's own makes it (fuzz/json_readers.h, whose judgement the row checks too). Where both read
// a text, they must read the same values. fuzz/json_document.cpp holds them to the same on any
// text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/json_readers.h"
#include "sandbox/common/printable_text.h"
#include "sandbox/scenario/json_document.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/text_place.h"

namespace {

using namespace std::string_literals;
using fuzz::OwnRule;
using sandbox::JsonDocument;
using testing::HasSubstr;

// A row's outcome for one reader: Reads when the text gives a value (the JsonDocument is
// constructed, or nlohmann::json::parse returns), Refuses when it throws. The test compares each
// reader's outcome with its own column of the row.
enum Decision { Reads, Refuses };

// `depth` arrays, one in the other.
std::string Arrays(int depth) {
    // Arrays(3) is "[[[]]]". The innermost array is empty, so the depth is the count of brackets
    // alone, and the nesting rows can set it to exactly 64 or 65. Arrays(0) is the empty text.
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// `depth` objects, one in the other: {"a":{"a":...1}}.
std::string Objects(int depth) {
    std::string text;
    // The opening text repeats `depth` times and a number closes the innermost object, so
    // Objects(2) is {"a":{"a":1}}. The number adds no level: in the table, Objects(64) is read and
    // Objects(65) refused, just as for Arrays. Objects(0) is the bare 1.
    for (int i = 0; i < depth; ++i) {
        text += R"({"a":)";
    }
    return text + "1" + std::string(static_cast<std::size_t>(depth), '}');
}

// An object of `count` members k0, k1, ..., and then `last`: past the few members that the
// reader compares one by one, it looks keys up in a set.
std::string Members(int count, const std::string& last = "") {
    // Each member ends in a comma, and `last` (or the default "end":0) closes the list, so the
    // text never has a trailing comma. Members(2) is {"k0":0,"k1":1,"end":0}. Passing "k0":0 as
    // `last` repeats the first key after `count` members, and "k19":0 repeats the last of twenty.
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    }
    return text + (last.empty() ? R"("end":0)" : last) + "}";
}

// One row of kCases: the text, what each reader must decide, and, where the reader refuses, a
// piece of the message that must appear in its "LINE:COLUMN: what". Rows that read leave the piece
// empty, and it is then never checked.
struct Case {
    std::string text;
    Decision ours;
    Decision nlohmann;
    OwnRule why;         // where the two decide differently: the reader's own rule that does it
    const char* refusal; // words of the reader's message, where it refuses
};

// Built once, at static initialisation, with the helpers above. In each row where the two columns
// differ, the reader refuses, nlohmann reads, and the row names the reader's rule. Rows that agree
// carry OwnRule::None, whether both read or both refuse.
const Case kCases[] = {
    // The document: one value, white space around it, nothing after it.
    {"", Refuses, Refuses, OwnRule::None, "1:1: invalid JSON: the text ends where a value"},
    {" \t\r\n", Refuses, Refuses, OwnRule::None, "the text ends where a value should be"},
    {" \t\r\n[ 1 ,\t2\r\n] \t\r\n", Reads, Reads, OwnRule::None, ""},
    {"\f1", Refuses, Refuses, OwnRule::None, "expected a value"}, // no JSON white space
    {"\v1", Refuses, Refuses, OwnRule::None, "expected a value"},
    {"\xC2\xA0"
     "1",
     Refuses, Refuses, OwnRule::None, "expected a value"}, // nor a no-break space
    {"\xEF\xBB\xBF{}", Reads, Reads, OwnRule::None, ""},   // a byte order mark
    {"\xEF\xBB\xBF\xEF\xBB\xBF{}", Refuses, Refuses, OwnRule::None, "expected a value"},
    {" \xEF\xBB\xBF{}", Refuses, Refuses, OwnRule::None, "expected a value"},
    {"\xEF\xBB{}", Refuses, Refuses, OwnRule::None, "expected a value"},
    {"{}\n", Reads, Reads, OwnRule::None, ""},
    {"{} x", Refuses, Refuses, OwnRule::None,
     "1:4: invalid JSON: more text after the JSON document: 'x'"},
    {"{}{}", Refuses, Refuses, OwnRule::None, "more text after the JSON document"},
    {"1 2", Refuses, Refuses, OwnRule::None, "more text after the JSON document"},
    {"[]]", Refuses, Refuses, OwnRule::None, "more text after the JSON document"},
    {"truex", Refuses, Refuses, OwnRule::None, "more text after the JSON document"},
    {"{}\0"s, Refuses, Reads, OwnRule::NulByte, "1:3: invalid JSON: a NUL byte"},
    {"{}\0x"s, Refuses, Reads, OwnRule::NulByte, "1:3: invalid JSON: a NUL byte"},
    {"{\"a\":1,\"a\":2}\0"s, Refuses, Reads, OwnRule::NulByte, "a NUL byte"},
    {"\0{}"s, Refuses, Refuses, OwnRule::None, "1:1: invalid JSON: a NUL byte"},
    {"\"a\0\""s, Refuses, Refuses, OwnRule::None, "1:3: invalid JSON: a NUL byte"},
    // What a person may write, and what JSON does not have: comments, hexadecimal numbers, UTF-16.
    {"/* note */ 1", Refuses, Refuses, OwnRule::None,
     "1:1: invalid JSON: expected a value, found a comment ('/*'): JSON has no comments; a note "
     "can go in the scenario's \"description\""},
    {"{\"a\": 1 // note\n}", Refuses, Refuses, OwnRule::None,
     "1:9: invalid JSON: expected ',' or '}', found a comment ('//')"},
    {"{// note\n\"a\": 1}", Refuses, Refuses, OwnRule::None,
     "1:2: invalid JSON: expected a key in double quotes, found a comment ('//')"},
    {"[1] /* after */", Refuses, Refuses, OwnRule::None,
     "1:5: invalid JSON: more text after the JSON document: a comment ('/*')"},
    {"[1 / 2]", Refuses, Refuses, OwnRule::None, "expected ',' or ']', found '/'"},
    {"0x10", Refuses, Refuses, OwnRule::None,
     "1:1: top level: 0x10 is hexadecimal, and JSON numbers are decimal: write 16 (or the string "
     "\"0x10\", where a field takes a whole number)"},
    {R"({"typeCode": 0X1f})", Refuses, Refuses, OwnRule::None,
     "1:14: typeCode: 0X1f is hexadecimal, and JSON numbers are decimal: write 31 (or"},
    {"[-0x1F]", Refuses, Refuses, OwnRule::None,
     "1:2: [0]: -0x1F is hexadecimal, and JSON numbers are decimal: write -31"},
    {"0x12345678901234567", Refuses, Refuses, OwnRule::None,
     "1:1: top level: 0x12345678901234567 is hexadecimal, and JSON numbers are decimal"},
    {"\xFF\xFE[\0]\0"s, Refuses, Refuses, OwnRule::None,
     "1:1: saved as UTF-16 (it starts with the byte order mark FF FE): save it as UTF-8"},
    {"\xFE\xFF\0[\0]"s, Refuses, Refuses, OwnRule::None,
     "1:1: saved as UTF-16 (it starts with the byte order mark FE FF)"},
    {"1\0"s, Refuses, Reads, OwnRule::NulByte,
     "1:1: saved as UTF-16 (a NUL byte in every second byte): save it as UTF-8"},
    {"\0[\0]"s, Refuses, Refuses, OwnRule::None, "1:1: saved as UTF-16 (a NUL byte in every"},
    {"[1,]", Refuses, Refuses, OwnRule::None, "expected a value, found ']'"},
    {"[,1]", Refuses, Refuses, OwnRule::None, "expected a value, found ','"},
    {"[1 2]", Refuses, Refuses, OwnRule::None, "expected ',' or ']', found '2'"},
    {"[", Refuses, Refuses, OwnRule::None, "the text ends where a value should be"},
    {"[1", Refuses, Refuses, OwnRule::None, "the text ends where ',' or ']' should be"},
    {"{", Refuses, Refuses, OwnRule::None, "the text ends where a key in double quotes"},
    {R"({"a":1,})", Refuses, Refuses, OwnRule::None, "expected a key in double quotes"},
    {R"({"a" 1})", Refuses, Refuses, OwnRule::None, "expected ':', found '1'"},
    {R"({"a":1 "b":2})", Refuses, Refuses, OwnRule::None, "expected ',' or '}'"},
    {R"({1:2})", Refuses, Refuses, OwnRule::None, "expected a key in double quotes"},
    {R"({'a':1})", Refuses, Refuses, OwnRule::None, "expected a key in double quotes"},
    {"null", Reads, Reads, OwnRule::None, ""},
    {"true", Reads, Reads, OwnRule::None, ""},
    {"false", Reads, Reads, OwnRule::None, ""},
    {"nul", Refuses, Refuses, OwnRule::None, "expected a value, found 'nul'"},
    {"True", Refuses, Refuses, OwnRule::None, "expected a value, found 'True'"},
    {"NaN", Refuses, Refuses, OwnRule::None, "expected a value, found 'NaN'"},
    {"-Infinity", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow"},

    // Numbers: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    {"0", Reads, Reads, OwnRule::None, ""},
    {"-0", Reads, Reads, OwnRule::None, ""}, // -0.0 to the reader, the integer 0 to nlohmann
    {"-0.0", Reads, Reads, OwnRule::None, ""},
    {"0.1", Reads, Reads, OwnRule::None, ""},
    {"-1.5e-3", Reads, Reads, OwnRule::None, ""},
    {"1E+5", Reads, Reads, OwnRule::None, ""},
    {"1e05", Reads, Reads, OwnRule::None, ""},
    {"01", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '01'"},
    {"-01", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '-01'"},
    {"00", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '00'"},
    {"1.", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '1.'"},
    {"1.e5", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '1.e5'"},
    {"[1.]", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '1.'"},
    {".5", Refuses, Refuses, OwnRule::None, "expected a value, found '.5'"},
    {"-", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '-'"},
    {"+1", Refuses, Refuses, OwnRule::None, "expected a value, found '+1'"},
    {"1e", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '1e'"},
    {"1e+", Refuses, Refuses, OwnRule::None, "a number that JSON does not allow: '1e+'"},
    {"\xE2\x88\x92"
     "1",
     Refuses, Refuses, OwnRule::None, "expected a value"}, // a minus sign that is not '-'
    // Below the smallest double: zero to both; above the largest: refused by both.
    {"1e-400", Reads, Reads, OwnRule::None, ""},
    {"-1e-400", Reads, Reads, OwnRule::None, ""},
    {"2.4703282292062327e-324", Reads, Reads, OwnRule::None, ""},
    {"1e-99999999999999999999", Reads, Reads, OwnRule::None, ""},
    {"0e99999999999999999999", Reads, Reads, OwnRule::None, ""},
    {"4.9e-324", Reads, Reads, OwnRule::None, ""}, // the smallest subnormal
    {"1.7976931348623157e308", Reads, Reads, OwnRule::None, ""},
    {"1.7976931348623159e308", Refuses, Refuses, OwnRule::None, "is out of range"},
    {"1e400", Refuses, Refuses, OwnRule::None, "1:1: top level: 1e400 is out of range"},
    {"-1e400", Refuses, Refuses, OwnRule::None, "-1e400 is out of range"},
    {"1e99999999999999999999", Refuses, Refuses, OwnRule::None, "is out of range"},
    // Whole numbers: exact in 64 bits, a double past them, as in nlohmann.
    {"9007199254740993", Reads, Reads, OwnRule::None, ""},
    {"18446744073709551615", Reads, Reads, OwnRule::None, ""},
    {"18446744073709551616", Reads, Reads, OwnRule::None, ""},
    {"-9223372036854775809", Reads, Reads, OwnRule::None, ""},

    // Strings and every escape.
    {R"("")", Reads, Reads, OwnRule::None, ""},
    {R"("\" \\ \/")", Reads, Reads, OwnRule::None, ""},
    {R"("\u0041\u00e9\u20AC\uFFFF")", Reads, Reads, OwnRule::None, ""},
    {R"("\u00A0")", Reads, Reads, OwnRule::None, ""},
    {R"("\b")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+0008"},
    {R"("\f")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+000C"},
    {R"("\n")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+000A"},
    {R"("\r")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+000D"},
    {R"("\t")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+0009"},
    {R"("\u0000")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+0000"},
    {R"("\u001b")", Refuses, Reads, OwnRule::ControlCharacter,
     "1:1: top level: control character U+001B"},
    {R"("\u007F")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+007F"},
    {R"("\u009f")", Refuses, Reads, OwnRule::ControlCharacter, "control character U+009F"},
    {R"("\a")", Refuses, Refuses, OwnRule::None, R"(an unknown escape '\a')"},
    {R"("\x41")", Refuses, Refuses, OwnRule::None, R"(an unknown escape '\x')"},
    {R"("\'")", Refuses, Refuses, OwnRule::None, R"(an unknown escape '\'')"},
    {R"("\U00000041")", Refuses, Refuses, OwnRule::None, R"(an unknown escape '\U')"},
    {R"("\u12")", Refuses, Refuses, OwnRule::None, "without four hexadecimal digits"},
    {R"("\u12G4")", Refuses, Refuses, OwnRule::None, "without four hexadecimal digits"},
    {R"("\u)", Refuses, Refuses, OwnRule::None, "without four hexadecimal digits"},
    {R"("\)", Refuses, Refuses, OwnRule::None, "a string that never ends"},
    {R"("never ends)", Refuses, Refuses, OwnRule::None, "a string that never ends"},
    // Surrogates: only a high one and then a low one, escaped.
    {R"("\uD83D\uDE00")", Reads, Reads, OwnRule::None, ""},
    {R"("\ud83d\ude00")", Reads, Reads, OwnRule::None, ""},
    {R"("\uDBFF\uDFFF")", Reads, Reads, OwnRule::None, ""},
    {R"("\uD83D")", Refuses, Refuses, OwnRule::None, R"(a lone surrogate '\uD83D')"},
    {R"("\uD83Dx")", Refuses, Refuses, OwnRule::None, "a lone surrogate"},
    {R"("\uD83D\u0041")", Refuses, Refuses, OwnRule::None, "a lone surrogate"},
    {R"("\uD83D\uD83D")", Refuses, Refuses, OwnRule::None, "a lone surrogate"},
    {R"("\uD83D\n")", Refuses, Refuses, OwnRule::None, "a lone surrogate"},
    {R"("\uDE00")", Refuses, Refuses, OwnRule::None, R"(a lone surrogate '\uDE00')"},
    {R"("\uDE00\uD83D")", Refuses, Refuses, OwnRule::None, "a lone surrogate"},
    // UTF-8 as written: well formed, or refused by both.
    {"\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", Reads, Reads, OwnRule::None, ""},
    {"\"\xEF\xBF\xBF\xF4\x8F\xBF\xBF\"", Reads, Reads, OwnRule::None, ""},     // U+FFFF, U+10FFFF
    {"\"\xED\xA0\xBD\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xED)"}, // a surrogate
    {"\"\xC0\x80\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xC0)"},     // overlong NUL
    {"\"\xC1\xBF\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xC1)"},
    {"\"\xE0\x80\xAF\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xE0)"},
    {"\"\xF0\x80\x80\xAF\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xF0)"},
    {"\"\xF4\x90\x80\x80\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xF4)"}, // > U+10FFFF
    {"\"\xF5\x80\x80\x80\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xF5)"},
    {"\"\x80\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0x80)"},
    {"\"\xE2\x82\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xE2)"}, // cut short
    {"\"\xFF\"", Refuses, Refuses, OwnRule::None, "not UTF-8 (0xFF)"},
    {"\xC3\xA9", Refuses, Refuses, OwnRule::None, "expected a value"},
    // Control characters as written: C0 refused by both, DEL and C1 by the reader alone.
    {"\"a\x01\"", Refuses, Refuses, OwnRule::None, "a raw control character U+0001"},
    {"\"\t\"", Refuses, Refuses, OwnRule::None, "a raw control character U+0009"},
    {"\"\n\"", Refuses, Refuses, OwnRule::None, "1:2: invalid JSON: a raw control character"},
    {"\"\x7F\"", Refuses, Reads, OwnRule::ControlCharacter, "control character U+007F"},
    {"\"\xC2\x85\"", Refuses, Reads, OwnRule::ControlCharacter, "control character U+0085"},

    // Objects and keys.
    {R"({"":1})", Reads, Reads, OwnRule::None, ""},
    {R"({"a":1,"b":{"a":2}})", Reads, Reads, OwnRule::None, ""},
    {R"({"a":1,"a":2})", Refuses, Reads, OwnRule::DuplicateKey, "1:8: a: duplicate key"},
    {R"({"a":1,"\u0061":2})", Refuses, Reads, OwnRule::DuplicateKey, "a: duplicate key"},
    {R"({"a":[{"b":1,"b":2}]})", Refuses, Reads, OwnRule::DuplicateKey,
     "1:14: a[0].b: duplicate key"},
    {Members(20), Reads, Reads, OwnRule::None, ""},
    {Members(20, R"("k0":0)"), Refuses, Reads, OwnRule::DuplicateKey, "k0: duplicate key"},
    {Members(20, R"("k19":0)"), Refuses, Reads, OwnRule::DuplicateKey, "k19: duplicate key"},
    {R"({"a\u001B":1})", Refuses, Reads, OwnRule::ControlCharacter,
     "a key holds control character U+001B"},
    {"{\"\x7F\":1,\"\x7F\":2}", Refuses, Reads, OwnRule::ControlCharacter,
     "a key holds control character U+007F"},

    // Nesting: at most 64 levels for the reader, any for nlohmann.
    {Arrays(64), Reads, Reads, OwnRule::None, ""},
    {Objects(64), Reads, Reads, OwnRule::None, ""},
    {Arrays(65), Refuses, Reads, OwnRule::Nesting, "1:65: [0]"},
    {Objects(65), Refuses, Reads, OwnRule::Nesting, "a.a.a.a"},
    {"[{\"a\":" + Arrays(63) + "}]", Refuses, Reads, OwnRule::Nesting, "[0].a[0][0]"},
    {std::string(100000, '['), Refuses, Refuses, OwnRule::None, "nest more than 64 levels"},
};

// For each row, both readers take the same bytes: rows written with the s suffix keep their NUL
// bytes. The test compares both decisions with the row, builds the reader's refusal from its byte
// offset and matches it, and, where both read, compares the values.
TEST(JsonDocument, DecidesAsNlohmannButForItsOwnRulesAndReadsTheSameValues) {
    for (const Case& c : kCases) {
        // Names the row in any failure below, since a table row has no name of its own.
        SCOPED_TRACE(sandbox::Excerpt(c.text));
        // Left empty when nlohmann throws. Only whether it read is compared, never its message.
        std::optional<nlohmann::json> theirs;
        try {
            // The table expects nlohmann to read "{}\0", "1\0" and a text ending in a NUL after
            // duplicate keys, where the reader refuses for its NulByte rule.
            theirs = nlohmann::json::parse(c.text);
        } catch (const nlohmann::json::exception&) {
        }
        // emplace builds the document inside the optional, so `ours` holds a value only when the
        // constructor returns.
        std::optional<JsonDocument> ours;
        std::string refusal; // "LINE:COLUMN: what"
        try {
            ours.emplace(c.text);
        } catch (const sandbox::ScenarioError& error) {
            // An ASSERT inside the loop ends the whole test at the first refusal that has no
            // offset, because such a refusal could not be placed in the text. The rows after it
            // then go unchecked.
            ASSERT_TRUE(error.Offset()) << error.what();
            // PlaceOf turns the byte offset into a place and PlaceText writes it as LINE:COLUMN.
            // For "{}\0", the NUL at offset 2 becomes "1:3: invalid JSON: a NUL byte", as the row
            // expects.
            refusal =
                sandbox::PlaceText(sandbox::PlaceOf(c.text, *error.Offset())) + ": " + error.what();
        }

        // The two checks are separate, so a row that is wrong in one column still reports the
        // other.
        EXPECT_EQ(theirs ? Reads : Refuses, c.nlohmann);
        // The refusal is streamed on a failed check, so a wrong Refuses shows the reader's own
        // message. It is empty when the reader read.
        EXPECT_EQ(ours ? Reads : Refuses, c.ours) << refusal;
        // The table names a rule exactly where the two differ, and it is the one the fuzz
        // target would blame.
        EXPECT_EQ(c.why != OwnRule::None, c.ours != c.nlohmann);
        // The fuzz target's judgement of the bare text must name the same rule as the row, and
        // OwnRule::None wherever the two readers decide alike, refusals included.
        EXPECT_EQ(fuzz::FirstOwnRuleBroken(c.text), c.why);
        // Only a refusal has a message. It must hold both the row's words and the words that
        // fuzz::WordsFor ties to the row's rule.
        if (!ours) {
            EXPECT_THAT(refusal, HasSubstr(c.refusal));
            EXPECT_THAT(refusal, HasSubstr(fuzz::WordsFor(c.why)));
        }
        // Where both read, Difference must find nothing between the two trees. The "-0" row reads
        // as -0.0 here and as the integer 0 in nlohmann, so Difference has to count the two as one
        // value.
        if (ours && theirs) {
            EXPECT_EQ(fuzz::Difference(ours->Root(), *theirs), "");
        }
    }
}

// The reader's root for "-0" is a double whose sign bit is set. nlohmann reads the same text as an
// integer zero, and get<double> of that has no sign.
TEST(JsonDocument, KeepsTheSignOfMinusZeroThatNlohmannLoses) {
    const JsonDocument minusZero("-0");
    EXPECT_TRUE(std::signbit(minusZero.Root().Number()));
    EXPECT_FALSE(std::signbit(nlohmann::json::parse("-0").get<double>()));
}

TEST(JsonDocument, ASyntaxErrorsColumnCountsCharactersNotBytes) {
    // é, € and 😀 are 2, 3 and 4 bytes, one character each: 'x' is the 9th character.
    const std::string text = "[\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\", x]";
    // Refused at 'x'. The three characters before it take nine bytes, so 'x' is at byte offset 14,
    // and a column counted in bytes would read 1:15 rather than 1:9.
    try {
        const JsonDocument document(text);
        // Reached only if the text was read. ADD_FAILURE records the failure without ending the
        // test, and the catch below is then skipped.
        ADD_FAILURE() << "read";
    } catch (const sandbox::ScenarioError& error) {
        // The message quotes what was found at the place, in single quotes.
        EXPECT_THAT(error.what(), HasSubstr("expected a value, found 'x'"));
        // ASSERT, so the dereference below never meets an empty offset.
        ASSERT_TRUE(error.Offset());
        EXPECT_EQ(sandbox::PlaceText(sandbox::PlaceOf(text, *error.Offset())), "1:9");
    }
}

} // namespace
