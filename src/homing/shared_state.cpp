/*
 * Defines the shared state, constant-initialised: homing on, no target, toggle unarmed.
 */
#include "homing/shared_state.h"

namespace veerbolt {

constinit std::atomic<bool> HomingDisabled{false};
constinit std::atomic<void*> CurrentTarget{nullptr};
constinit std::atomic<bool> ToggleArmed{false};

} // namespace veerbolt
