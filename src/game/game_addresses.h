#pragma once
// Where the plug-in reaches into the game executable: ImageBase plus an image offset that holds for
// game runtime 1.5.39 only. Start-up entries are resolved once, in the order that startup.cpp
// fixes; at-use entries are formed from ImageBase on the spot.

#include <cstdint>

namespace veerbolt::game {

// Image offsets, runtime 1.5.39.
inline constexpr std::uintptr_t kProjectileVtableAOffset = 0x1694ED8;
inline constexpr std::uintptr_t kProjectileVtableBOffset = 0x1690378;
inline constexpr std::uintptr_t kGameProjectileUpdateOffset = 0x7505D0;
inline constexpr std::uintptr_t kToggleHandlerVtableOffset = 0x1689418;
inline constexpr std::uintptr_t kGameToggleHandlerOffset = 0x709970;
inline constexpr std::uintptr_t kShowNotificationOffset = 0x8DA880;
inline constexpr std::uintptr_t kActorListSingletonOffset = 0x1EE5AD0;
inline constexpr std::uintptr_t kSkippedHandleOffset = 0x1EE5ABC;
inline constexpr std::uintptr_t kLookupRefByHandleOffset = 0x132A20;
inline constexpr std::uintptr_t kEligibilityTest1Offset = 0x5E82F0;
inline constexpr std::uintptr_t kEligibilityTest2Offset = 0x91CAD0;
inline constexpr std::uintptr_t kPlayerPointerOffset = 0x2F4DEF8;
inline constexpr std::uintptr_t kLookupFormByIdOffset = 0x1943B0;
inline constexpr std::uintptr_t kRuntimeDynamicCastOffset = 0x1363522;
inline constexpr std::uintptr_t kCastFromTypeDescriptorOffset = 0x1E36E80;
inline constexpr std::uintptr_t kCastToTypeDescriptorOffset = 0x1E36EE8;
inline constexpr std::uintptr_t kGetEventSourcesOffset = 0x186910;
inline constexpr std::uintptr_t kAttachSinkOffset = 0x56BAB0;

// Call signatures. Truth values come back in one byte; results the plug-in only passes through
// travel as 64-bit integers so that whatever the game returned reaches the caller.
using ProjectileUpdateFn = std::uint64_t (*)(void* projectile, std::uint64_t value);
using ToggleHandlerFn = std::uint64_t (*)(void* handler, void* event);
using ShowNotificationFn = std::uint64_t (*)(const char* text, const void* zero, bool show);
using LookupRefByHandleFn = void (*)(const std::uint32_t* handle, void** reference);
using EligibilityTest1Fn = std::uint8_t (*)(void* player, void* candidate);
using EligibilityTest2Fn = std::uint8_t (*)(void* player, void* candidate, void* scratch);
using LookupFormByIdFn = void* (*)(std::uint32_t formId);
using RuntimeDynamicCastFn = void* (*)(void* object, std::int32_t vfDelta, const void* fromType,
                                       const void* toType, std::int32_t isReference);
using GetEventSourcesFn = void* (*)();
using AttachSinkFn = void (*)(void* source, void* sink);

// The main module's base address; the first of the library's own static initialisers.
extern std::uintptr_t ImageBase;

// Start-up entries.
extern void** ProjectileVtableA;
extern void** ProjectileVtableB;
extern ProjectileUpdateFn GameProjectileUpdate;
extern void** ToggleHandlerVtable;
extern ToggleHandlerFn GameToggleHandler;
extern ShowNotificationFn ShowNotification;
extern void* const* ActorListSingleton;
extern const std::uint32_t* SkippedHandle;
extern LookupRefByHandleFn LookupRefByHandle;
extern EligibilityTest2Fn EligibilityTest2;
extern void* const* PlayerPointer;
extern LookupFormByIdFn LookupFormById;
extern RuntimeDynamicCastFn RuntimeDynamicCast;
extern GetEventSourcesFn GetEventSources;

// At-use entries.
template <class T>
T AtImageOffset(std::uintptr_t offset) {
    return reinterpret_cast<T>(ImageBase + offset);
}
inline EligibilityTest1Fn EligibilityTest1() {
    return AtImageOffset<EligibilityTest1Fn>(kEligibilityTest1Offset);
}
inline AttachSinkFn AttachSink() {
    return AtImageOffset<AttachSinkFn>(kAttachSinkOffset);
}
inline const void* CastFromTypeDescriptor() {
    return AtImageOffset<const void*>(kCastFromTypeDescriptorOffset);
}
inline const void* CastToTypeDescriptor() {
    return AtImageOffset<const void*>(kCastToTypeDescriptorOffset);
}

} // namespace veerbolt::game
