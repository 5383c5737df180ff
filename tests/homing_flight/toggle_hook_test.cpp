// The toggle's states, driven by sequences of control events straight into the hook.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/layouts.h"
#include "game_doubles.h"
#include "homing/shared_state.h"
#include "homing/toggle_hook.h"

namespace {

using namespace veerbolt::game;
using homing_test::GameDoubles;

// A quiet NaN fails every ordered comparison, so as a press value it never counts as above zero
// and as a hold time it equals neither 0.0 nor exceeds 2.0; the NaN sequences below rely on
// exactly this.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The four answers the hook can give one event, each told apart in the loop below by the return
// value and by which of the doubles' call lists grows.
enum class Outcome {
    PassedOn, // reached the game's handler
    Disabled, // toggled off, with its notification
    Enabled,  // toggled on, with its notification
    Consumed, // returned at once
};

// One control event fed straight to the hook, with the outcome it must produce and the value
// ToggleArmed must hold right after the call.
struct Event {
    float pressValue;
    float holdTime;
    Outcome outcome;
    bool armedAfter;
};

// The name is pushed as a SCOPED_TRACE, so a failure names its sequence as well as the event
// index.
struct Sequence {
    const char* name;
    std::vector<Event> events;
};

// Every sequence starts with homing on and the toggle unarmed.
const Sequence kSequences[] = {
    {"a long press before any press-begin is consumed", {{1.0f, 3.0f, Outcome::Consumed, false}}},
    {"press, hold past 2.0, release, press again and hold: off, then on",
     {
         {1.0f, 0.0f, Outcome::PassedOn, true},
         {1.0f, 1.0f, Outcome::Consumed, true},
         {1.0f, 2.0f, Outcome::Consumed, true}, // strictly above 2.0
         {1.0f, 2.5f, Outcome::Disabled, false},
         {1.0f, 3.0f, Outcome::Consumed, false}, // one toggle per press
         {0.0f, 3.1f, Outcome::Consumed, false},
         {1.0f, 0.0f, Outcome::PassedOn, true}, // homing off: press-begins still pass
         {0.0f, 2.5f, Outcome::Enabled, false}, // pressValue plays no part in a long press
     }},
    {"no press-begin without a press value above zero",
     {
         {0.0f, 0.0f, Outcome::Consumed, false},
         {-0.0f, 0.0f, Outcome::Consumed, false},
         {-1.0f, 0.0f, Outcome::Consumed, false},
         {kNaN, 0.0f, Outcome::Consumed, false},
         {1.0f, 2.5f, Outcome::Consumed, false},
     }},
    {"a negative-zero hold time begins a press",
     {{1.0f, -0.0f, Outcome::PassedOn, true}, {1.0f, 2.5f, Outcome::Disabled, false}}},
    {"a NaN hold time neither begins a press nor toggles",
     {
         {1.0f, kNaN, Outcome::Consumed, false},
         {1.0f, 0.0f, Outcome::PassedOn, true},
         {1.0f, kNaN, Outcome::Consumed, true},
         {1.0f, 2.5f, Outcome::Disabled, false},
     }},
    {"a NaN press value still toggles once armed",
     {{1.0f, 0.0f, Outcome::PassedOn, true}, {kNaN, 2.5f, Outcome::Disabled, false}}},
    {"other events never disarm; repeated press-begins keep it armed",
     {
         {0.5f, 0.0f, Outcome::PassedOn, true},
         {0.0f, 0.0f, Outcome::Consumed, true},
         {1.0f, 0.0f, Outcome::PassedOn, true},
         {1.0f, 1.9f, Outcome::Consumed, true},
         {0.0f, -5.0f, Outcome::Consumed, true},
         {1.0f, 2.0000002f, Outcome::Disabled, false},
         {1.0f, 0.0f, Outcome::PassedOn, true},
         {1.0f, std::numeric_limits<float>::infinity(), Outcome::Enabled, false},
     }},
};

// A ControlEvent as the game hands it over; other fields hold junk the hook must not mind.
struct ControlEventBytes {
    // A fixed 0x40-byte array, so the whole event can be compared as one value before and after
    // the call; the field offsets come from the control_event layout rather than being spelled out
    // here.
    alignas(8) std::array<std::byte, 0x40> bytes;
    ControlEventBytes(float pressValue, float holdTime) {
        // Every byte the two writes below don't touch keeps this fill, so a hook that read any
        // other field would see junk rather than convenient zeros.
        bytes.fill(std::byte{0xCD});
        control_event::PressValue::Write(bytes.data(), pressValue);
        control_event::HoldTime::Write(bytes.data(), holdTime);
    }
};

// Each sequence gets fresh doubles and its own `disabled` tracker, which starts false to match the
// starting state stated above kSequences.
TEST(ToggleHook, StateTableOverEventSequences) {
    for (const Sequence& sequence : kSequences) {
        SCOPED_TRACE(sequence.name);
        GameDoubles game;
        // These buffers are never read by the test, only compared by address: a pass-on must
        // forward the very pointers it was given.
        alignas(8) std::array<std::byte, 0x10> handler{};
        alignas(8) std::array<std::byte, 0x10> controlData{};
        // Mirrors the expected HomingDisabled; only a Disabled or Enabled outcome changes it, so
        // PassedOn and Consumed events must leave the shared flag as it was.
        bool disabled = false;
        for (std::size_t i = 0; i < sequence.events.size(); ++i) {
            const Event& e = sequence.events[i];
            SCOPED_TRACE(testing::Message()
                         << "event " << i << " (" << e.pressValue << ", " << e.holdTime << ")");
            ControlEventBytes event(e.pressValue, e.holdTime);
            // The hook may read the event but never write it; the copy catches any stray store
            // into the junk bytes too.
            const auto eventBefore = event.bytes;
            // Counts are taken before the call so the checks below see only what this one event
            // added.
            const std::size_t toggleCalls = game.toggleCalls.size();
            const std::size_t notifications = game.notifications.size();

            const std::uint64_t result =
                veerbolt::OnToggleButton(handler.data(), event.bytes.data(), controlData.data());

            EXPECT_EQ(event.bytes, eventBefore);
            const bool passedOn = e.outcome == Outcome::PassedOn;
            const bool notified = e.outcome == Outcome::Disabled || e.outcome == Outcome::Enabled;
            // A pass-on is the only outcome that calls the game's handler, and a toggle the only
            // one that notifies; ASSERT stops here because back() below would otherwise read a
            // stale record or none.
            ASSERT_EQ(game.toggleCalls.size(), toggleCalls + (passedOn ? 1 : 0));
            ASSERT_EQ(game.notifications.size(), notifications + (notified ? 1 : 0));
            if (passedOn) {
                // All three pointers must arrive unchanged, since the game's handler works on the
                // caller's own objects.
                EXPECT_EQ(game.toggleCalls.back().handler, handler.data());
                EXPECT_EQ(game.toggleCalls.back().event, event.bytes.data());
                EXPECT_EQ(game.toggleCalls.back().controlData, controlData.data());
                // A pass-on returns whatever the game's handler returned, not a value of the
                // hook's own.
                EXPECT_EQ(result, GameDoubles::kToggleHandlerResult);
            } else if (notified) {
                // For example, the 2.5 hold in the second sequence sets it true, and the later
                // zero-press-value 2.5 hold sets it back to false.
                disabled = e.outcome == Outcome::Disabled;
                const auto& shown = game.notifications.back();
                EXPECT_EQ(shown.text,
                          disabled ? "Veerbolt has been disabled." : "Veerbolt has been enabled.");
                EXPECT_EQ(shown.zero, nullptr);
                EXPECT_TRUE(shown.show);
                EXPECT_EQ(result, GameDoubles::kNotificationResult);
            } else {
                // A consumed event returns 0 at once without touching the game.
                EXPECT_EQ(result, 0u);
            }
            // Checked after every event, not only toggles: in the second sequence the press-begin
            // while homing is off must pass on yet leave HomingDisabled true.
            EXPECT_EQ(veerbolt::HomingDisabled.load(), disabled);
            // Arming is checked each step: a 2.0 hold stays armed (not strictly above 2.0),
            // 2.0000002 disarms, and a NaN hold after a press-begin leaves it armed.
            EXPECT_EQ(veerbolt::ToggleArmed.load(), e.armedAfter);
        }
    }
}

} // namespace
