#pragma once
// Every symbol of the game image that the plug-in reaches, runtime 1.5.39, in one table, in the
// plug-in's order, named as the plug-in names them:
//   FUNCTION(Fn, Name, offset): a game function. The image holds a jump stub at `offset` into the
//       handler `Name` of game_functions.cpp; its calls are recorded as GameFn::Fn and named Name.
//   DATA(Name, offset, size, protection): a virtual table, a global or a type descriptor.
// Everything else is made from it: the GameFn enumerators, GameFnName, the stubs, the image's
// pages and their protection, the offsets layout::image::k<Name> and ImageSymbols(). Adding a game
// function takes one FUNCTION row and its handler. The declarations are the simulation's own, not
// the plug-in's, so that a wrong offset on either side fails a test.
//
// The virtual slots that the plug-in calls on the world's objects are recorded as GameFn too; they
// are listed after the image's functions, and game_layout.h says where each one sits.

// clang-format off
#define SIM_IMAGE_SYMBOLS(FUNCTION, DATA)                                                          \
    DATA(ProjectileVtableA, 0x1694ED8, layout::projectile::kVtableSlots * sizeof(void*),          \
         kPageReadOnly)                                                                            \
    DATA(ProjectileVtableB, 0x1690378, layout::projectile::kVtableSlots * sizeof(void*),          \
         kPageReadOnly)                                                                            \
    FUNCTION(ProjectileUpdate, GameProjectileUpdate, 0x7505D0) /* (projectile, value) */           \
    DATA(ToggleHandlerVtable, 0x1689418, layout::toggle_handler::kVtableSlots * sizeof(void*),    \
         kPageReadOnly)                                                                            \
    FUNCTION(ToggleHandler, GameToggleHandler, 0x709970) /* (handler, event) */                    \
    FUNCTION(ShowNotification, ShowNotification, 0x8DA880) /* (text, zero, show) */                \
    DATA(ActorListSingleton, 0x1EE5AD0, sizeof(void*), kPageReadWrite)                             \
    DATA(SkippedHandle, 0x1EE5ABC, sizeof(std::uint32_t), kPageReadWrite)                          \
    /* (handle address, out-slot address); args[2] = the handle's value */                         \
    FUNCTION(LookupRefByHandle, LookupRefByHandle, 0x132A20)                                       \
    FUNCTION(EligibilityTest1, EligibilityTest1, 0x5E82F0) /* (player, candidate) */               \
    FUNCTION(EligibilityTest2, EligibilityTest2, 0x91CAD0) /* (player, candidate, scratch) */      \
    DATA(PlayerPointer, 0x2F4DEF8, sizeof(void*), kPageReadWrite)                                  \
    FUNCTION(LookupFormById, LookupFormById, 0x1943B0) /* (form id) */                             \
    /* (object, vfDelta, from, to, isReference) */                                                 \
    FUNCTION(RuntimeDynamicCast, RuntimeDynamicCast, 0x1363522)                                    \
    DATA(CastFromTypeDescriptor, 0x1E36E80, kTypeDescriptorSize, kPageReadOnly)                    \
    DATA(CastToTypeDescriptor, 0x1E36EE8, kTypeDescriptorSize, kPageReadOnly)                      \
    FUNCTION(GetEventSources, GetEventSources, 0x186910) /* () */                                  \
    FUNCTION(AttachSink, AttachSink, 0x56BAB0) /* (source, sink) */

#define SIM_VIRTUAL_SLOT_FUNCTIONS(SLOT)                                                           \
    SLOT(ScanExclusionTest) /* reference slot 94 (reference) */                                    \
    SLOT(GetSceneNode)      /* reference and projectile slot 112 (object) */                       \
    SLOT(ExclusionTest)     /* reference slot 153 (reference, flag) */                             \
    /* scene node slot 42 (node, name holder address); args[2] = the name's address */             \
    SLOT(FindNodeByName)                                                                           \
    SLOT(ReplacedSlot)      /* projectile slot 134 or toggle slot 4 as the game ships them */     \
    SLOT(UnexpectedSlot)    /* any other slot of a simulated table */
// clang-format on

#define SIM_IGNORE_IMAGE_SYMBOL(...)
