// What a name that names nothing was most likely meant to be: slips counted in characters, and
// the nearest name only when no other is as near.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sandbox/scenario/near_names.h"

namespace sandbox {
namespace {

TEST(NearNames, SlipsAreCountedInCharacters) {
    const struct {
        std::string a;
        std::string b;
        std::size_t slips;
    } cases[] = {
        {"velocity", "velocity", 0},
        {"velocty", "velocity", 1},   // left out
        {"veloccity", "velocity", 1}, // one too many
        {"velocitx", "velocity", 1},  // changed
        {"veloctiy", "velocity", 1},  // two swapped
        {"TypeCode", "typeCode", 1},  // a capital is a slip too
        {"", "at", 2},
        {"\xE7\x8B\xBC"
         "a",
         "\xE7\x8B\xBC"
         "b",
         1}, // 狼a, 狼b: a character, not three bytes
        {std::string(65, 'a'), std::string(65, 'a'), kMaxComparedCharacters}, // not compared
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(Slips(c.a, c.b), c.slips);
        EXPECT_EQ(Slips(c.b, c.a), c.slips);
    }
}

TEST(NearNames, OnlyTheOneNearestNameIsOffered) {
    const std::vector<std::string_view> fields = {"eligibilityTest1", "eligibilityTest2", "at",
                                                  "type", "velocity"};
    const struct {
        const char* given;
        const char* meant; // none: nullptr
    } cases[] = {
        {"velocty", "velocity"},
        {"eligibilityTest3", nullptr}, // as near to both tests
        {"eligibilityTest", nullptr},
        {"eligibilityTst1", "eligibilityTest1"}, // nearer to the first
        {"as", "at"},
        {"colour", nullptr}, // near to nothing
        {"ty", nullptr},     // two slips from "type": too many for so short a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const auto near = OnlyNearName(c.given, fields);
        if (c.meant == nullptr) {
            EXPECT_FALSE(near) << *near;
        } else {
            EXPECT_EQ(near, std::optional<std::string_view>(c.meant));
        }
    }
}

TEST(NearNames, AListOfNamesIsBounded) {
    const std::vector<std::string_view> few = {"wolf", "bandit"};
    std::vector<std::string> many(1000, "a");
    const std::vector<std::string_view> manyViews(many.begin(), many.end());
    EXPECT_EQ(NearOrListed("ghost", few, "actors holds"), "; actors holds \"wolf\" and \"bandit\"");
    EXPECT_EQ(NearOrListed("wolff", few, "actors holds"), "; did you mean \"wolf\"?");
    EXPECT_EQ(NearOrListed("wolf", {}, "actors holds"), "; there are none");
    EXPECT_EQ(QuotedList(manyViews, 2), "\"a\", \"a\", ... (1,000 in all)");
}

} // namespace
} // namespace sandbox
