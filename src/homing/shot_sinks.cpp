#include "homing/shot_sinks.h"

namespace veerbolt {

std::uint32_t PlayerBowShotEventHandler::HandleEvent(const TESPlayerBowShotEvent*, void*) {
    return 0;
}

std::uint32_t OnSpellCastEventHandler::HandleEvent(const TESSpellCastEvent*, void*) { return 0; }

void AttachShotSinks() {}

} // namespace veerbolt
