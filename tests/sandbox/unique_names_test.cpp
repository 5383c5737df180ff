// The names of a list: the same name twice is said to be so, and a name that is an earlier one
// written with other characters says which one, whichever of the two is composed.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sandbox/scenario/unique_names.h"

namespace sandbox {
namespace {

constexpr const char* kComposed = "J\u00F6rmungandr";
constexpr const char* kDecomposed = "Jo\u0308rmungandr";
constexpr const char* kWrittenOtherwise =
    ": actors[0] has the same name, written with other characters (the two are one once composed, "
    "Unicode NFC)";

TEST(UniqueNames, ASecondNameIsRefusedAndOneWrittenOtherwiseNamesTheFirst) {
    const struct {
        const char* case_;
        std::vector<std::string> names;
        std::optional<std::string> last; // what is said of the last name
    } cases[] = {
        {"different names", {"wolf", "ghost", kComposed}, std::nullopt},
        {"the same name", {"wolf", "wolf"}, "a second actor named \"wolf\""},
        {"the same name, decomposed both times",
         {kDecomposed, kDecomposed},
         std::string("a second actor named \"") + kDecomposed + "\""},
        {"composed, then decomposed",
         {kComposed, kDecomposed},
         std::string("a second actor named \"") + kDecomposed + "\"" + kWrittenOtherwise},
        {"decomposed, then composed",
         {kDecomposed, kComposed},
         std::string("a second actor named \"") + kComposed + "\"" + kWrittenOtherwise},
        {"a mark that composes with nothing", {"q\u0308", "q"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.case_);
        UniqueNames names("actor", "actors");
        for (std::size_t i = 0; i + 1 < c.names.size(); ++i) {
            ASSERT_EQ(names.Add(c.names[i], i), std::nullopt);
        }
        EXPECT_EQ(names.Add(c.names.back(), c.names.size() - 1), c.last);
    }
}

} // namespace
} // namespace sandbox
