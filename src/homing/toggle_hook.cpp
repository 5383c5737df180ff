#include "homing/toggle_hook.h"

#include <atomic>
#include <cmath>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "game/patch_pointer.h"
#include "homing/shared_state.h"

namespace veerbolt {

using namespace game;

namespace {
constexpr float kLongPressTime = 2.0f;
constexpr const char* kDisabledText = "Veerbolt has been disabled.";
constexpr const char* kEnabledText = "Veerbolt has been enabled.";
} // namespace

void InstallToggleHook() {
    PatchPointer(ToggleHandlerVtable + toggle_handler::kHandleSlot,
                 reinterpret_cast<void*>(&OnToggleButton));
}

std::uint64_t OnToggleButton(void* handler, void* event, void* controlData) {
    // IEEE comparisons: NaN never passes one, and -0 equals 0. They are quiet ones, as `==` is
    // already: a NaN raises no invalid-operation flag, which `>` would.
    const float pressValue = control_event::PressValue::Read(event);
    const float holdTime = control_event::HoldTime::Read(event);
    if (std::isgreater(pressValue, 0.0f) && holdTime == 0.0f) {
        ToggleArmed.store(true, std::memory_order_relaxed);
        return GameToggleHandler(handler, event, controlData);
    }
    if (ToggleArmed.load(std::memory_order_relaxed) && std::isgreater(holdTime, kLongPressTime)) {
        // Only this function writes the flag, so a load and a store suffice.
        ToggleArmed.store(false, std::memory_order_relaxed);
        const bool disabled = !HomingDisabled.load(std::memory_order_relaxed);
        HomingDisabled.store(disabled, std::memory_order_relaxed);
        return ShowNotification(disabled ? kDisabledText : kEnabledText, nullptr, true);
    }
    // Every other event is consumed: the game's handler never sees it.
    return 0;
}

} // namespace veerbolt
