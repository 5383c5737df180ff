#pragma once
// Every symbol of the game image that the plug-in reaches, runtime 1.5.39, in one table, in the
// plug-in's order, named as the plug-in names them:
//   FUNCTION(Fn, Name, offset, (types)): a game function. The image holds a jump stub at `offset`
//       into the handler `Name` of game_functions.cpp; its calls are recorded as GameFn::Fn and
//       named Name. `types` lists what each recorded argument is, in order: an Address or an
//       Integer (game_call_arguments.h).
//   DATA(Name, offset, size, protection): a virtual table, a global or a type descriptor.
// Everything else is made from it: the GameFn enumerators, GameFnName, the argument types, the
// stubs, the image's pages and their protection, the offsets layout::image::k<Name>,
// ImageSymbols(), and the bounds that game_host.exe checks. Adding a game function takes one
// FUNCTION row and its handler. The declarations are the simulation's own, not the plug-in's, so
// that a wrong offset on either side fails a test.
//
// The virtual slots that the plug-in calls on the world's objects are recorded as GameFn too; they
// are listed after the image's functions, as SLOT(Fn, (types)), and game_layout.h says where each
// one sits.
//
// Macros only: windows_host/game_image.c, which is C, reads the offsets and the size from here too.

// Every symbol ends below it: on Windows the size of game_host.exe's array.
#define SIM_IMAGE_SIZE 0x3000000u

// clang-format off
#define SIM_IMAGE_SYMBOLS(FUNCTION, DATA)                                                          \
    DATA(ProjectileVtableA, 0x1694ED8, layout::projectile::kVtableSlots * sizeof(void*),          \
         kPageReadOnly)                                                                            \
    DATA(ProjectileVtableB, 0x1690378, layout::projectile::kVtableSlots * sizeof(void*),          \
         kPageReadOnly)                                                                            \
    /* (projectile, value) */                                                                      \
    FUNCTION(GameProjectileUpdate, GameProjectileUpdate, 0x7505D0, (Address, Integer))             \
    DATA(ToggleHandlerVtable, 0x1689418, layout::toggle_handler::kVtableSlots * sizeof(void*),    \
         kPageReadOnly)                                                                            \
    /* (handler, event, control data) */                                                           \
    FUNCTION(GameToggleHandler, GameToggleHandler, 0x709970, (Address, Address, Address))          \
    /* (text, zero, show) */                                                                       \
    FUNCTION(ShowNotification, ShowNotification, 0x8DA880, (Address, Address, Integer))            \
    DATA(ActorListSingleton, 0x1EE5AD0, sizeof(void*), kPageReadWrite)                             \
    DATA(SkippedHandle, 0x1EE5ABC, sizeof(std::uint32_t), kPageReadWrite)                          \
    /* (handle address, out-slot address, the handle's value) */                                   \
    FUNCTION(LookupRefByHandle, LookupRefByHandle, 0x132A20, (Address, Address, Integer))          \
    /* (player, candidate) */                                                                      \
    FUNCTION(EligibilityTest1, EligibilityTest1, 0x5E82F0, (Address, Address))                     \
    /* (player, candidate, scratch) */                                                             \
    FUNCTION(EligibilityTest2, EligibilityTest2, 0x91CAD0, (Address, Address, Address))            \
    DATA(PlayerPointer, 0x2F4DEF8, sizeof(void*), kPageReadWrite)                                  \
    /* (form id) */                                                                                \
    FUNCTION(LookupFormById, LookupFormById, 0x1943B0, (Integer))                                  \
    /* (object, vfDelta, from, to, isReference) */                                                 \
    FUNCTION(RuntimeDynamicCast, RuntimeDynamicCast, 0x1363522,                                    \
             (Address, Integer, Address, Address, Integer))                                        \
    DATA(CastFromTypeDescriptor, 0x1E36E80, kTypeDescriptorSize, kPageReadOnly)                    \
    DATA(CastToTypeDescriptor, 0x1E36EE8, kTypeDescriptorSize, kPageReadOnly)                      \
    /* () */                                                                                       \
    FUNCTION(GetEventSources, GetEventSources, 0x186910, ())                                       \
    /* (source, sink) */                                                                           \
    FUNCTION(AttachSink, AttachSink, 0x56BAB0, (Address, Address))

#define SIM_VIRTUAL_SLOT_FUNCTIONS(SLOT)                                                           \
    /* reference slot 94 (reference) */                                                            \
    SLOT(ScanExclusionTest, (Address))                                                             \
    /* reference and projectile slot 112 (object) */                                               \
    SLOT(GetSceneNode, (Address))                                                                  \
    /* reference slot 153 (reference, flag) */                                                     \
    SLOT(ExclusionTest, (Address, Integer))                                                        \
    /* scene node slot 42 (node, name holder address, the name's address) */                      \
    SLOT(FindNodeByName, (Address, Address, Address))                                              \
    /* projectile slot 134 (projectile, value) or toggle slot 4 (handler, event) as the game       \
       ships them; the second is recorded as a number for both */                                  \
    SLOT(ReplacedSlot, (Address, Integer))                                                         \
    /* any other slot of a simulated table (object) */                                             \
    SLOT(UnexpectedSlot, (Address))
// clang-format on

#define SIM_IGNORE_IMAGE_SYMBOL(...)
