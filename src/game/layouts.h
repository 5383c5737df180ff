#pragma once
// The game objects the plug-in reads and writes, runtime 1.5.39: each field and virtual slot named
// once, beside its offset, and reached only through these accessors. Every object is borrowed.

#include <cstddef>
#include <cstdint>
#include <utility>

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

// Three floats, read and written one at a time: copied as one 12-byte block the value would pass
// through the stack on its way to or from registers.
template <std::size_t Offset>
struct Vector3Field {
    using X = Field<float, Offset>;
    using Y = Field<float, Offset + sizeof(float)>;
    using Z = Field<float, Offset + 2 * sizeof(float)>;

    static Vector3 Read(const void* object) {
        return {X::Read(object), Y::Read(object), Z::Read(object)};
    }
    static void Write(void* object, const Vector3& value) {
        X::Write(object, value.x);
        Y::Write(object, value.y);
        Z::Write(object, value.z);
    }
};

// Nine floats, each written on its own, so that a matrix computed in registers goes straight into
// the object without a copy on the stack.
template <std::size_t Offset>
struct RotationMatrixField {
    template <std::size_t Index>
    using Element = Field<float, Offset + Index * sizeof(float)>;

    static RotationMatrix Read(const void* object) {
        return Field<RotationMatrix, Offset>::Read(object);
    }
    static void Write(void* object, const RotationMatrix& value) {
        WriteElements(object, value, std::make_index_sequence<9>{});
    }

private:
    template <std::size_t... Index>
    static void WriteElements(void* object, const RotationMatrix& value,
                              std::index_sequence<Index...>) {
        (Element<Index>::Write(object, value.e[Index]), ...);
    }
};

inline constexpr std::uint8_t kActorTypeCode = 0x3E;

namespace reference {
using TypeCode = Field<std::uint8_t, 0x1A>;
using Position = Vector3Field<0x54>;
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
using Velocity = Vector3Field<0xFC>;
using Kind = Field<std::uint32_t, 0x120>;
inline constexpr std::uint32_t kSteerableKind = 0x100000;
inline constexpr std::size_t kUpdateSlot = 134;
using Update = VirtualSlot<std::uint64_t (*)(void* projectile, std::uint64_t value), kUpdateSlot>;
} // namespace projectile

namespace scene_node {
using Rotation = RotationMatrixField<0x48>;
using WorldPosition = Vector3Field<0xD4>;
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
