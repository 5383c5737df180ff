#pragma once
// Every place in the game executable that the plug-in reaches, one row each: its name, its image
// offset (game runtime 1.5.39 only), when it is resolved, and its type. game_addresses.h and
// startup.cpp generate the declarations, definitions and accessors from this list alone.
//
// A row is written with the macro that names its resolution:
//   START_UP(Name, offset, TypeName, type): a variable, formed once from ImageBase during the
//       library's static initialisation (startup.cpp, in table order, right after ImageBase and
//       before the host calls anything); every use reads the variable.
//   AT_USE(Name, offset, TypeName, type): no variable; Name() forms ImageBase + offset afresh at
//       every use, so it follows ImageBase.
// Each row keeps the resolution the plug-in has always had for that entry; the address table test
// pins it (only at-use entries follow a moved ImageBase). A new entry is START_UP, one load at each
// use, unless forming it where it is used is part of the behaviour.
// TypeName is the alias under which the type is known (several rows may share one). Truth values
// come back in one byte; results the plug-in only passes through travel as 64-bit integers, so
// that whatever the game returned reaches the caller.

#include <cstdint>

// clang-format off
#define VEERBOLT_GAME_ENTRIES(START_UP, AT_USE)                                                    \
    START_UP(ProjectileVtableA,      0x1694ED8, VirtualTable, void**)                              \
    START_UP(ProjectileVtableB,      0x1690378, VirtualTable, void**)                              \
    START_UP(GameProjectileUpdate,   0x7505D0,  ProjectileUpdateFn,                                \
             std::uint64_t (*)(void* projectile, std::uint64_t value))                             \
    START_UP(ToggleHandlerVtable,    0x1689418, VirtualTable, void**)                              \
    START_UP(GameToggleHandler,      0x709970,  ToggleHandlerFn,                                   \
             std::uint64_t (*)(void* handler, void* event, void* controlData))                     \
    START_UP(ShowNotification,       0x8DA880,  ShowNotificationFn,                                \
             std::uint64_t (*)(const char* text, const void* zero, bool show))                     \
    START_UP(ActorListSingleton,     0x1EE5AD0, PointerGlobal, void* const*)                       \
    START_UP(SkippedHandle,          0x1EE5ABC, HandleGlobal, const std::uint32_t*)                \
    START_UP(LookupRefByHandle,      0x132A20,  LookupRefByHandleFn,                               \
             void (*)(const std::uint32_t* handle, void** reference))                              \
    AT_USE(EligibilityTest1,         0x5E82F0,  EligibilityTest1Fn,                                \
           std::uint8_t (*)(void* player, void* candidate))                                        \
    START_UP(EligibilityTest2,       0x91CAD0,  EligibilityTest2Fn,                                \
             std::uint8_t (*)(void* player, void* candidate, void* scratch))                       \
    START_UP(PlayerPointer,          0x2F4DEF8, PointerGlobal, void* const*)                       \
    START_UP(LookupFormById,         0x1943B0,  LookupFormByIdFn, void* (*)(std::uint32_t formId)) \
    START_UP(RuntimeDynamicCast,     0x1363522, RuntimeDynamicCastFn,                              \
             void* (*)(void* object, std::int32_t vfDelta, const void* fromType,                   \
                       const void* toType, std::int32_t isReference))                              \
    AT_USE(CastFromTypeDescriptor,   0x1E36E80, TypeDescriptor, const void*)                       \
    AT_USE(CastToTypeDescriptor,     0x1E36EE8, TypeDescriptor, const void*)                       \
    START_UP(GetEventSources,        0x186910,  GetEventSourcesFn, void* (*)())                    \
    AT_USE(AttachSink,               0x56BAB0,  AttachSinkFn, void (*)(void* source, void* sink))
// clang-format on
