#pragma once
#include <cstdint>

namespace veerbolt {

// Redirects slot 4 of the toggle control's input handler table to OnToggleButton.
void InstallToggleHook();

// Passes press-begin events to the game and arms; the next long press flips HomingDisabled.
std::uint64_t OnToggleButton(void* handler, void* event);

} // namespace veerbolt
