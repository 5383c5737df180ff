// The scan of the actor list in the simulated game: which candidate wins, and which game functions
// each candidate costs.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "homing/target_selection.h"
#include "sim_world.h"

namespace targeting_test {
namespace {

using sim::ActorDesc;
using sim::GameFn;

class NearestTargetTest : public SimWorldTest {};

// A candidate that fails one check is passed over, and no check after it is asked about it.
TEST_F(NearestTargetTest, FailedCheckEndsTheCandidatesTurn) {
    const std::vector<GameFn> all{GameFn::LookupRefByHandle, GameFn::ExclusionTest,
                                  GameFn::ScanExclusionTest, GameFn::EligibilityTest1,
                                  GameFn::EligibilityTest2};
    struct Case {
        const char* name;
        ActorDesc failing;
        std::size_t callsAbout; // the first n of `all`
    };
    const Case cases[] = {
        {"type code", {.typeCode = 0x3D}, 1},
        {"ExclusionTest", {.exclusionTest = true}, 2},
        {"ScanExclusionTest", {.scanExclusionTest = true}, 3},
        {"exclusion flag", {.exclusionFlag = true}, 3},
        {"EligibilityTest1", {.eligibilityTest1 = false}, 4},
        {"EligibilityTest2", {.eligibilityTest2 = false}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game().Reset();
        ActorDesc failingDesc = c.failing;
        failingDesc.position = {100.0f, 0.0f, 0.0f};
        const sim::Actor& failing = Add(failingDesc);
        const sim::Actor& passing = Add({.position = {0.0f, 500.0f, 0.0f}});
        ListInOrder({&failing, &passing});

        EXPECT_EQ(veerbolt::FindNearestTarget(), passing.Reference());
        EXPECT_EQ(CallsAbout(failing),
                  std::vector<GameFn>(all.begin(), all.begin() + static_cast<long>(c.callsAbout)));
        EXPECT_EQ(CallsAbout(passing), all);
        // The arguments the game functions are given.
        for (const sim::GameCall& call : Game().CallsOf(GameFn::ExclusionTest)) {
            EXPECT_EQ(call.args[1] & 0xFF, 1u);
        }
        for (GameFn fn : {GameFn::EligibilityTest1, GameFn::EligibilityTest2}) {
            for (const sim::GameCall& call : Game().CallsOf(fn)) {
                EXPECT_EQ(call.args[0], reinterpret_cast<std::uint64_t>(Player()));
            }
        }
    }
}

// Which candidate wins, and how many lookups it takes.
TEST_F(NearestTargetTest, NearestOfTheQualifyingWins) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr int kNone = -1;
    constexpr int kPlayer = -2;  // the player's handle, which is the skipped one
    constexpr int kUnknown = -3; // a handle that resolves to no reference
    struct Case {
        const char* name;
        std::vector<ActorDesc> actors;
        std::vector<int> list; // indices into actors, or one of the markers above
        int nearest;
        std::size_t lookups;
        sim::Vec3 player{};
    };
    const ActorDesc excluded{.position = {10.0f, 0.0f, 0.0f}, .exclusionFlag = true};
    const std::vector<Case> cases = {
        {"empty list", {}, {}, kNone, 0},
        {"only the skipped handle", {}, {kPlayer}, kNone, 0},
        {"the skipped handle costs no lookup",
         {{.position = {50.0f, 0.0f, 0.0f}}},
         {kPlayer, 0, kPlayer},
         0,
         1},
        {"a handle without a reference", {{.position = {50.0f, 0.0f, 0.0f}}}, {kUnknown, 0}, 0, 2},
        {"nearest wherever it stands",
         {{.position = {300.0f, 0.0f, 0.0f}},
          {.position = {0.0f, -100.0f, 20.0f}},
          {.position = {0.0f, 0.0f, 200.0f}}},
         {0, 1, 2},
         1,
         3},
        {"equal distances: the earlier",
         {{.position = {0.0f, 100.0f, 0.0f}}, {.position = {100.0f, 0.0f, 0.0f}}},
         {1, 0},
         1,
         2},
        {"distance 0 wins", {{.position = {5.0f, 0.0f, 0.0f}}, {}}, {0, 1}, 1, 2},
        {"distance 0 twice: the earlier", {{}, {}}, {1, 0}, 1, 2},
        {"infinite distance never chosen", {{.position = {kInf, 0.0f, 0.0f}}}, {0}, kNone, 1},
        {"NaN distance never chosen", {{.position = {0.0f, kNaN, 0.0f}}}, {0}, kNone, 1},
        {"NaN before a finite distance",
         {{.position = {kNaN, 0.0f, 0.0f}}, {.position = {1.0e6f, 0.0f, 0.0f}}},
         {0, 1},
         1,
         2},
        {"a finite distance before NaN",
         {{.position = {1.0e6f, 0.0f, 0.0f}}, {.position = {0.0f, 0.0f, kNaN}}},
         {0, 1},
         0,
         2},
        {"every candidate fails", {excluded, {.typeCode = 0x3D}}, {0, 1}, kNone, 2},
        {"the excluded nearer one is passed over",
         {excluded, {.position = {900.0f, 0.0f, 0.0f}}},
         {0, 1},
         1,
         2},
        // Squares of 2^24 and 2^24 + 1 differ in double but not in float: double sums and
        // square root make the second listed candidate strictly nearer.
        {"distance in double",
         {{.position = {16777216.0f, 1.0f, 0.0f}}, {.position = {16777216.0f, 0.0f, 0.0f}}},
         {0, 1},
         1,
         2},
        // Differences in single precision, as the game keeps positions: from x = 0.25 both lie
        // 1e8 away, so the earlier wins although it is 0.5 farther in double.
        {"differences in single precision",
         {{.position = {-1.0e8f, 0.0f, 0.0f}}, {.position = {1.0e8f, 0.0f, 0.0f}}},
         {0, 1},
         0,
         2,
         {0.25f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game().Reset();
        Game().Player().SetPosition(c.player);
        std::vector<const sim::Actor*> actors;
        for (const ActorDesc& desc : c.actors) {
            actors.push_back(&Add(desc));
        }
        std::vector<std::uint32_t> handles;
        for (int entry : c.list) {
            switch (entry) {
            case kPlayer:
                handles.push_back(Game().Player().Handle());
                break;
            case kUnknown:
                handles.push_back(0x00ABCDEF);
                break;
            default:
                handles.push_back(actors[static_cast<std::size_t>(entry)]->Handle());
            }
        }
        Game().SetActorListHandles(handles);

        void* expected =
            c.nearest == kNone ? nullptr : actors[static_cast<std::size_t>(c.nearest)]->Reference();
        EXPECT_EQ(veerbolt::FindNearestTarget(), expected);
        EXPECT_EQ(CountOf(GameFn::LookupRefByHandle), c.lookups);
    }
}

// Only the skipped handle is passed over by value: the player's own reference, when listed under
// another handle, is a candidate like any other.
TEST_F(NearestTargetTest, PlayerIsNotComparedByPointer) {
    const sim::Actor& other = Add({.position = {100.0f, 0.0f, 0.0f}});
    Game().SetSkippedHandle(other.Handle() + 1000);
    ListInOrder({&other, &Game().Player()});
    EXPECT_EQ(veerbolt::FindNearestTarget(), Player());
}

} // namespace
} // namespace targeting_test
