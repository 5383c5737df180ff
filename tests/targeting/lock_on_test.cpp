// The companion lock-on plug-in: its detection, and its target taking precedence over the scan.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "homing/lock_on.h"
#include "homing/target_selection.h"
#include "sim/companion.h"
#include "sim_world.h"

namespace targeting_test {
namespace {

// far_ can't pass the scan and isn't listed, so a selection that returns it can only come from the
// companion's slot.
class LockOnTest : public SimWorldTest {
protected:
    void SetUp() override {
        SimWorldTest::SetUp();
        near_ = &Add({.name = "near", .position = {0.0f, 200.0f, 0.0f}});
        // Would fail every check of the scan, and is not even listed.
        far_ = &Add({.name = "far",
                     .position = {0.0f, 5000.0f, 0.0f},
                     .typeCode = 0x3D,
                     .exclusionTest = true,
                     .scanExclusionTest = true,
                     .exclusionFlag = true,
                     .eligibilityTest1 = false,
                     .eligibilityTest2 = false,
                     .inActorList = false});
        // Only near_ is listed, so whenever the scan runs it yields near_.
        ListInOrder({near_});
    }

    // Runs the detection and returns what it logged.
    static std::string Detect() {
        // The detection reports on standard output, which is captured to compare its line.
        testing::internal::CaptureStdout();
        veerbolt::DetectLockOn();
        return testing::internal::GetCapturedStdout();
    }

    // Both addresses print as 16 uppercase hex digits: a base of 0x10000 prints as
    // 0000000000010000, and the target slot lies kTargetOffset past it.
    static std::string DetectedLine(std::uintptr_t base) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "Fixsight is detected, base address %016" PRIXPTR
                      ", lockon target %016" PRIXPTR "\n",
                      base, base + sim::Companion::kTargetOffset);
        return line;
    }

    sim::Actor* near_ = nullptr;
    sim::Actor* far_ = nullptr;
};

// The companion's target wins without any check of the scan.
TEST_F(LockOnTest, CompanionTargetIsTakenUnchecked) {
    sim::Companion companion;
    companion.SetTarget(far_->Reference());

    EXPECT_EQ(Detect(), DetectedLine(companion.Base()));
    EXPECT_EQ(veerbolt::LockOnModule, reinterpret_cast<void*>(companion.Base()));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(veerbolt::LockOnTargetSlot),
              companion.Base() + sim::Companion::kTargetOffset);

    // Calls are cleared first, so the empty record below shows the selection made no game call.
    Game().ClearCalls();
    EXPECT_EQ(veerbolt::SelectTarget(), far_->Reference());
    EXPECT_TRUE(Game().Calls().empty());

    // Read afresh at every selection.
    companion.SetTarget(near_->Reference());
    // The new target is returned at once, still with no game call, so the slot is not cached.
    EXPECT_EQ(veerbolt::SelectTarget(), near_->Reference());
    EXPECT_TRUE(Game().Calls().empty());
}

// A null target in the slot falls back to the scan.
TEST_F(LockOnTest, CompanionWithoutTargetLeavesItToTheScan) {
    sim::Companion companion;
    companion.SetTarget(nullptr);
    Detect();

    EXPECT_EQ(veerbolt::SelectTarget(), near_->Reference());
    // One lookup, for the single listed handle.
    EXPECT_EQ(CountOf(sim::GameFn::LookupRefByHandle), 1u);
}

// Each detection reflects whether the companion is loaded at that moment.
TEST_F(LockOnTest, CompanionComingAndGoing) {
    sim::Companion companion(/*load=*/false);
    // The companion is not loaded yet, so both pointers stay null and the scan decides.
    EXPECT_EQ(Detect(), "Fixsight is not detected\n");
    EXPECT_EQ(veerbolt::LockOnModule, nullptr);
    EXPECT_EQ(veerbolt::LockOnTargetSlot, nullptr);
    EXPECT_EQ(veerbolt::SelectTarget(), near_->Reference());

    companion.Load();
    companion.SetTarget(far_->Reference());
    const std::uintptr_t base = companion.Base();
    // Once loaded, a second detection finds it and its target takes precedence.
    EXPECT_EQ(Detect(), DetectedLine(base));
    EXPECT_EQ(veerbolt::SelectTarget(), far_->Reference());

    // Gone: the old slot address stays but is never read again (its page may be gone too).
    companion.Unload();
    EXPECT_EQ(Detect(), "Fixsight is not detected\n");
    EXPECT_EQ(veerbolt::LockOnModule, nullptr);
    // After unloading, the module pointer is null but the slot pointer keeps its old value, and
    // selection goes back to the scan.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(veerbolt::LockOnTargetSlot),
              base + sim::Companion::kTargetOffset);
    EXPECT_EQ(veerbolt::SelectTarget(), near_->Reference());
}

} // namespace
} // namespace targeting_test
