// The scan read call by call: each listed handle settled once, in list order, by the calls about
// what its lookup found; handles the scan passed over, a lookup the list does not hold, and calls
// about anything else.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

#include "sandbox/play/scan_verdicts.h"

namespace sandbox {
namespace {

using sim::GameCall;
using sim::GameFn;

// Stand-ins for references: only their addresses matter.
const int kReferences[3] = {};
// Each name binds a different element of the array, so the three have distinct addresses that
// Lookup and About can pass as what was found or what a test is about.
const int& kWolf = kReferences[0];
const int& kDeer = kReferences[1];
const int& kElk = kReferences[2];
// kPlayer is given to the reader as the player's handle and heads each list, where it is expected
// to settle as SkippedHandle; kStray is listed but its only lookup finds nothing.
constexpr std::uint32_t kPlayer = 0x14, kWolfHandle = 0x20, kDeerHandle = 0x21, kElkHandle = 0x22,
                        kStray = 0x99;

// Shapes a handle lookup as the reader receives it: the handle as the third argument, the found
// reference as the subject, and a result of 1 only when something was found, so passing nullptr
// reads as a failed lookup.
GameCall Lookup(std::uint32_t handle, const void* found) {
    return {GameFn::LookupRefByHandle, {0, 0, handle}, found, found != nullptr ? 1u : 0u};
}
// A yes/no test about one subject with no arguments; `yes` becomes a result of 1, otherwise 0.
GameCall About(GameFn fn, const void* subject, bool yes) {
    return {fn, {}, subject, yes ? 1u : 0u};
}

// What one reading gave: the verdicts in the order they were settled, and whether the reader saw a
// scan at all.
struct Read {
    std::vector<HandleVerdict> verdicts;
    bool scanned = false;
};

// Feeds the calls to the reader in order, appending every verdict it settles; Finish runs only
// after a scan was seen, and the cases expect it to settle each entry Take left open, so a scan
// yields one verdict per list entry.
Read ReadAll(const std::vector<std::uint32_t>& list, const std::vector<GameCall>& calls) {
    ScanReader reader(list, kPlayer);
    Read read;
    auto settle = [&read](const HandleVerdict& v) { read.verdicts.push_back(v); };
    for (const GameCall& call : calls) {
        reader.Take(call, settle);
    }
    read.scanned = reader.Scanned();
    if (read.scanned) {
        reader.Finish(settle);
    }
    return read;
}

// In "every check" the wolf is excluded by its first test, the deer passes all four, the elk is
// flagged by the scan exclusion, and the stray's empty lookup gives NoReference.
TEST(ScanReader, EachListedHandleIsSettledOnceInListOrder) {
    const std::vector<std::uint32_t> list{kPlayer, kWolfHandle, kDeerHandle, kElkHandle, kStray};
    const struct {
        const char* what;
        std::vector<GameCall> calls;
        std::vector<Verdict> verdicts; // by list entry
    } cases[] = {
        {"every check",
         {Lookup(kWolfHandle, &kWolf), About(GameFn::ExclusionTest, &kWolf, true),
          Lookup(kDeerHandle, &kDeer), About(GameFn::ExclusionTest, &kDeer, false),
          About(GameFn::ScanExclusionTest, &kDeer, false),
          About(GameFn::EligibilityTest1, &kDeer, true),
          About(GameFn::EligibilityTest2, &kDeer, true), Lookup(kElkHandle, &kElk),
          About(GameFn::ScanExclusionTest, &kElk, false), Lookup(kStray, nullptr)},
         {Verdict::SkippedHandle, Verdict::Excluded, Verdict::PassedEveryCheck, Verdict::Flagged,
          Verdict::NoReference}},
        {"a call about another object counts for nothing",
         {Lookup(kWolfHandle, &kWolf), About(GameFn::EligibilityTest1, &kDeer, false)},
         {Verdict::SkippedHandle, Verdict::NotAnActor, Verdict::NotLookedUp, Verdict::NotLookedUp,
          Verdict::NotLookedUp}},
        {"the scan stops early",
         {Lookup(kWolfHandle, &kWolf), About(GameFn::EligibilityTest1, &kWolf, false)},
         {Verdict::SkippedHandle, Verdict::NotEligible1, Verdict::NotLookedUp, Verdict::NotLookedUp,
          Verdict::NotLookedUp}},
        {"a handle passed over",
         {Lookup(kDeerHandle, &kDeer), About(GameFn::EligibilityTest2, &kDeer, false)},
         {Verdict::SkippedHandle, Verdict::NotLookedUp, Verdict::NotEligible2, Verdict::NotLookedUp,
          Verdict::NotLookedUp}},
        {"a lookup the rest of the list does not hold ends the reading",
         {Lookup(kWolfHandle, &kWolf), Lookup(0x1234, &kDeer), Lookup(kDeerHandle, &kDeer)},
         {Verdict::SkippedHandle, Verdict::NotAnActor, Verdict::NotLookedUp, Verdict::NotLookedUp,
          Verdict::NotLookedUp}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadAll(list, c.calls);
        EXPECT_TRUE(read.scanned);
        // Asserted rather than expected, since the loop below indexes both vectors up to the
        // list's size.
        ASSERT_EQ(read.verdicts.size(), list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(read.verdicts[i].handle, list[i]);
            EXPECT_EQ(read.verdicts[i].verdict, c.verdicts[i]) << "entry " << i;
        }
    }
    // A dispatch without a lookup is no scan.
    EXPECT_FALSE(ReadAll(list, {About(GameFn::ExclusionTest, &kWolf, true)}).scanned);
}

// A handle the list holds twice stands at two entries: its second lookup settles the entry after
// where the scan stands, not the first one in the list.
TEST(ScanReader, AHandleListedTwiceIsSettledAtEachOfItsEntries) {
    // The wolf stands at entries 1 and 3; its second lookup comes after the scan has passed entry
    // 2, so it must settle entry 3.
    const std::vector<std::uint32_t> list{kPlayer, kWolfHandle, kDeerHandle, kWolfHandle};
    const Read read =
        ReadAll(list, {Lookup(kWolfHandle, &kWolf), About(GameFn::ExclusionTest, &kWolf, true),
                       Lookup(kDeerHandle, &kDeer), About(GameFn::EligibilityTest1, &kDeer, false),
                       Lookup(kWolfHandle, &kWolf), About(GameFn::ExclusionTest, &kWolf, true)});
    const Verdict verdicts[] = {Verdict::SkippedHandle, Verdict::Excluded, Verdict::NotEligible1,
                                Verdict::Excluded};
    ASSERT_EQ(read.verdicts.size(), std::size(verdicts));
    for (std::size_t i = 0; i < std::size(verdicts); ++i) {
        // Checks the entry index, not the handle, since entries 1 and 3 share a handle.
        EXPECT_EQ(read.verdicts[i].entry, i);
        EXPECT_EQ(read.verdicts[i].verdict, verdicts[i]) << "entry " << i;
    }
}

} // namespace
} // namespace sandbox
