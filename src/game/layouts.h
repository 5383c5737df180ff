#pragma once
// The game objects the plug-in reads and writes, runtime 1.5.39: each field and virtual slot named
// once, beside its offset, and reached only through these accessors. Every object is borrowed.

#include <cstddef>
#include <cstdint>

#include "memory/field.h"
#include "memory/virtual_slot.h"

namespace veerbolt::game {

struct Vector3 {
    float x;
    float y;
    float z;
};

// Nine floats e0 ... e8, read as rows of three.
struct RotationMatrix {
    float e[9];
};

// The layouts below are written in these; tests and doubles name them through this namespace too.
using memory::Field;
using memory::VirtualSlot;

inline constexpr std::uint8_t kActorTypeCode = 0x3E;

namespace reference {
using TypeCode = Field<std::uint8_t, 0x1A>;
using Position = Field<Vector3, 0x54>;
using ScanExclusionTest = VirtualSlot<std::uint8_t (*)(void* reference), 94>;
using GetSceneNode = VirtualSlot<void* (*)(void* reference), 112>;
using ExclusionTest = VirtualSlot<std::uint8_t (*)(void* reference, bool always), 153>;
} // namespace reference

namespace actor {
using AimLink = Field<void*, 0x1F0>;
using Flags = Field<std::uint32_t, 0x1FC>;
inline constexpr std::uint32_t kExclusionFlag = 0x40000;
} // namespace actor

namespace aim_link {
using Next = Field<void*, 0x268>; // in the object that actor::AimLink points to
using Entry = Field<void*, 0x50>; // in the object that Next points to
} // namespace aim_link

namespace aim_entry {
using NameHolder = Field<const char*, 0x08>;
} // namespace aim_entry

namespace projectile {
using Elevation = Field<float, 0x48>;
using Heading = Field<float, 0x50>;
using Position = reference::Position;
using Velocity = Field<Vector3, 0xFC>;
using Kind = Field<std::uint32_t, 0x120>;
inline constexpr std::uint32_t kSteerableKind = 0x100000;
inline constexpr std::size_t kUpdateSlot = 134;
using Update = VirtualSlot<std::uint64_t (*)(void* projectile, std::uint64_t value), kUpdateSlot>;
} // namespace projectile

namespace scene_node {
using Rotation = Field<RotationMatrix, 0x48>;
using WorldPosition = Field<Vector3, 0xD4>;
using FindNodeByName = VirtualSlot<void* (*)(void* node, const char* const* nameHolder), 42>;
} // namespace scene_node

namespace actor_list {
using Handles = Field<const std::uint32_t*, 0x30>;
using Count = Field<std::uint32_t, 0x40>;
} // namespace actor_list

namespace event_sources {
inline constexpr std::size_t kSpellCastSource = 0xE18;
inline constexpr std::size_t kBowShotSource = 0xE70;
} // namespace event_sources

namespace spell_cast_event {
using Caster = Field<void*, 0x00>;
using FormId = Field<std::uint32_t, 0x08>;
} // namespace spell_cast_event

namespace spell {
using FirstLink = Field<void*, 0x78>;
} // namespace spell

namespace spell_first_link {
using SecondLink = Field<void*, 0xC8>;
using RequiredField = Field<std::uint32_t, 0xDC>;
} // namespace spell_first_link

namespace spell_second_link {
using RequiredByte = Field<std::uint8_t, 0x82>;
inline constexpr std::uint8_t kRequiredValue = 1;
} // namespace spell_second_link

namespace control_event {
using PressValue = Field<float, 0x28>;
using HoldTime = Field<float, 0x2C>;
} // namespace control_event

namespace toggle_handler {
inline constexpr std::size_t kHandleSlot = 4;
} // namespace toggle_handler

} // namespace veerbolt::game
