#pragma once
// State shared between the game threads that run the sinks, the hooks and the toggle. Relaxed
// loads and stores only: on x86-64 each is one plain access of the variable's width.

#include <atomic>

#include "platform/compiler.h"

namespace veerbolt {

// True while homing is switched off by the toggle.
extern VEERBOLT_MODULE_LOCAL std::atomic<bool> HomingDisabled;
// The reference projectiles steer toward; set by every qualifying shot or cast, null included.
extern VEERBOLT_MODULE_LOCAL std::atomic<void*> CurrentTarget;
// Set by a press-begin, cleared by the toggle it allows.
extern VEERBOLT_MODULE_LOCAL std::atomic<bool> ToggleArmed;

} // namespace veerbolt
