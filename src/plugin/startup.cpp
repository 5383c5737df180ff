// Everything the library does before the host calls it, in one translation unit so that the order
// is the order of definition below: ImageBase first, then the log's exit-time action, then the
// game addresses, then the sink objects (whose exit-time actions therefore run before the log
// closes). No other translation unit of the plug-in has a dynamic initialiser.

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

void** ProjectileVtableA = AtImageOffset<void**>(kProjectileVtableAOffset);
void** ProjectileVtableB = AtImageOffset<void**>(kProjectileVtableBOffset);
ProjectileUpdateFn GameProjectileUpdate =
    AtImageOffset<ProjectileUpdateFn>(kGameProjectileUpdateOffset);
void** ToggleHandlerVtable = AtImageOffset<void**>(kToggleHandlerVtableOffset);
ToggleHandlerFn GameToggleHandler = AtImageOffset<ToggleHandlerFn>(kGameToggleHandlerOffset);
ShowNotificationFn ShowNotification = AtImageOffset<ShowNotificationFn>(kShowNotificationOffset);
void* const* ActorListSingleton = AtImageOffset<void* const*>(kActorListSingletonOffset);
const std::uint32_t* SkippedHandle = AtImageOffset<const std::uint32_t*>(kSkippedHandleOffset);
LookupRefByHandleFn LookupRefByHandle =
    AtImageOffset<LookupRefByHandleFn>(kLookupRefByHandleOffset);
EligibilityTest2Fn EligibilityTest2 = AtImageOffset<EligibilityTest2Fn>(kEligibilityTest2Offset);
void* const* PlayerPointer = AtImageOffset<void* const*>(kPlayerPointerOffset);
LookupFormByIdFn LookupFormById = AtImageOffset<LookupFormByIdFn>(kLookupFormByIdOffset);
RuntimeDynamicCastFn RuntimeDynamicCast =
    AtImageOffset<RuntimeDynamicCastFn>(kRuntimeDynamicCastOffset);
GetEventSourcesFn GetEventSources = AtImageOffset<GetEventSourcesFn>(kGetEventSourcesOffset);

} // namespace veerbolt::game

namespace veerbolt {

// Constant-initialised: only their exit-time actions are registered here.
constinit PlayerBowShotEventHandler BowShotSink;
constinit OnSpellCastEventHandler SpellCastSink;

} // namespace veerbolt
