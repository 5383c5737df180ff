#pragma once
#include <cstdint>

namespace veerbolt {

// Redirects slot 134 of both projectile tables to OnProjectileUpdate.
void InstallProjectileHooks();

// Re-aims a projectile at CurrentTarget's aim node, then always runs the game's own update.
std::uint64_t OnProjectileUpdate(void* projectile, std::uint64_t value);

} // namespace veerbolt
