#include "homing/steering_hook.h"

#include "game/game_addresses.h"

namespace veerbolt {

void InstallProjectileHooks() {}

std::uint64_t OnProjectileUpdate(void* projectile, std::uint64_t value) {
    return game::GameProjectileUpdate(projectile, value);
}

} // namespace veerbolt
