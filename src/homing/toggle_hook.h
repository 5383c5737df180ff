#pragma once
#include <cstdint>

namespace veerbolt {

// Redirects slot 4 of the toggle control's input handler table to OnToggleButton.
void InstallToggleHook();

// Passes press-begin events to the game and arms; the next long press flips HomingDisabled. The
// game calls slot 4 with the handler, the event and the handler's data for the control; its own
// handler reads all three, so each is declared here and handed on exactly as it came, whatever
// registers the compiler would otherwise leave alone.
std::uint64_t OnToggleButton(void* handler, void* event, void* controlData);

} // namespace veerbolt
