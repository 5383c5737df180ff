#pragma once
// State shared between the game threads that run the sinks, the hooks and the toggle. Relaxed
// loads and stores only: on x86-64 each is one plain access of the variable's width.

#include <atomic>

namespace veerbolt {

// True while homing is switched off by the toggle.
extern std::atomic<bool> HomingDisabled;
// The reference projectiles steer toward; set by every qualifying shot or cast, null included.
extern std::atomic<void*> CurrentTarget;
// Set by a press-begin, cleared by the toggle it allows.
extern std::atomic<bool> ToggleArmed;

} // namespace veerbolt
