#include "homing/toggle_hook.h"

#include "game/game_addresses.h"

namespace veerbolt {

void InstallToggleHook() {}

std::uint64_t OnToggleButton(void* handler, void* event) {
    return game::GameToggleHandler(handler, event);
}

} // namespace veerbolt
