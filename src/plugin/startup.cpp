// Everything the library does before the host calls it, in one translation unit so that the order
// is the order of definition below: ImageBase first, then the log's exit-time action, then the
// game's start-up entries (generated from game_entries.h), then the sink objects (whose exit-time
// actions therefore run before the log closes). No other translation unit of the plug-in has a
// dynamic initialiser.

#include <cstdlib>

#include "game/game_addresses.h"
#include "homing/shot_sinks.h"
#include "log/debug_log.h"
#include "platform/platform.h"

namespace veerbolt::game {

std::uintptr_t ImageBase = platform::MainModuleBase();

namespace {
[[maybe_unused]] const int kCloseDebugLogRegistered = std::atexit(CloseDebugLog);
} // namespace

// The start-up entries, in table order; each depends on ImageBase alone.
#define VEERBOLT_START_UP_DEFINITION(Name, offset, TypeName, ...)                                  \
    TypeName Name = AtImageOffset<TypeName>(k##Name##Offset);
#define VEERBOLT_NO_DEFINITION(Name, offset, TypeName, ...)
VEERBOLT_GAME_ENTRIES(VEERBOLT_START_UP_DEFINITION, VEERBOLT_NO_DEFINITION)
#undef VEERBOLT_START_UP_DEFINITION
#undef VEERBOLT_NO_DEFINITION

} // namespace veerbolt::game

namespace veerbolt {

// Constant-initialised: only their exit-time actions are registered here.
constinit PlayerBowShotEventHandler BowShotSink;
constinit OnSpellCastEventHandler SpellCastSink;

} // namespace veerbolt
