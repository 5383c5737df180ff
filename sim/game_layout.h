#pragma once
// The byte layout of the game objects that the plug-in reads and writes, runtime 1.5.39, named as
// the plug-in names them (src/game/layouts.h) but declared here on their own, not taken from it,
// so that a wrong offset on either side shows up as a failing test instead of two agreeing
// mistakes. The image's symbols are in image_symbols.h. Sizes and table lengths are the
// simulation's own: how much it allocates.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sim::layout {

// Reads and writes of a T at a byte offset.
template <class T>
T Get(const void* object, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::byte*>(object) + offset, sizeof value);
    return value;
}
template <class T>
void Put(void* object, std::size_t offset, const T& value) {
    std::memcpy(static_cast<std::byte*>(object) + offset, &value, sizeof value);
}

namespace reference {
inline constexpr std::size_t kTypeCode = 0x1A;
inline constexpr std::size_t kPosition = 0x54;
inline constexpr std::size_t kScanExclusionTestSlot = 94;
inline constexpr std::size_t kGetSceneNodeSlot = 112;
inline constexpr std::size_t kExclusionTestSlot = 153;
inline constexpr std::size_t kVtableSlots = 160;
} // namespace reference

namespace actor {
inline constexpr std::size_t kAimLink = 0x1F0;
inline constexpr std::size_t kFlags = 0x1FC;
inline constexpr std::uint32_t kExclusionFlag = 0x40000;
inline constexpr std::size_t kSize = 0x280;
} // namespace actor

namespace aim_link {
inline constexpr std::size_t kNext = 0x268; // in the aim link, the object actor::kAimLink points to
inline constexpr std::size_t kSize = 0x270;
inline constexpr std::size_t kEntry = 0x50; // in the object that kNext points to
inline constexpr std::size_t kNextSize = 0x58;
} // namespace aim_link

namespace aim_entry {
inline constexpr std::size_t kNameHolder = 0x08;
inline constexpr std::size_t kSize = 0x10;
} // namespace aim_entry

namespace projectile {
inline constexpr std::size_t kElevation = 0x48;
inline constexpr std::size_t kHeading = 0x50;
inline constexpr std::size_t kPosition = reference::kPosition;
inline constexpr std::size_t kVelocity = 0xFC;
inline constexpr std::size_t kKind = 0x120;
inline constexpr std::size_t kSize = 0x130;
inline constexpr std::size_t kUpdateSlot = 134;
inline constexpr std::size_t kVtableSlots = 140;
} // namespace projectile

namespace scene_node {
inline constexpr std::size_t kRotation = 0x48;
inline constexpr std::size_t kWorldPosition = 0xD4;
inline constexpr std::size_t kSize = 0xE0;
inline constexpr std::size_t kFindNodeByNameSlot = 42;
inline constexpr std::size_t kVtableSlots = 48;
} // namespace scene_node

namespace actor_list {
inline constexpr std::size_t kHandles = 0x30;
inline constexpr std::size_t kCount = 0x40;
inline constexpr std::size_t kSize = 0x48;
} // namespace actor_list

namespace event_sources {
inline constexpr std::size_t kSpellCastSource = 0xE18;
inline constexpr std::size_t kBowShotSource = 0xE70;
inline constexpr std::size_t kSize = 0xEC8;
} // namespace event_sources

namespace event_sink {
inline constexpr std::size_t kHandleEventSlot = 1;
} // namespace event_sink

namespace spell_cast_event {
inline constexpr std::size_t kCaster = 0x00;
inline constexpr std::size_t kFormId = 0x08;
inline constexpr std::size_t kSize = 0x10;
} // namespace spell_cast_event

namespace spell {
inline constexpr std::size_t kFirstLink = 0x78;
inline constexpr std::size_t kSize = 0x80;
} // namespace spell

namespace spell_first_link {
inline constexpr std::size_t kSecondLink = 0xC8;
inline constexpr std::size_t kRequiredField = 0xDC;
inline constexpr std::size_t kSize = 0xE0;
} // namespace spell_first_link

namespace spell_second_link {
inline constexpr std::size_t kRequiredByte = 0x82;
inline constexpr std::uint8_t kRequiredValue = 1; // the only value of the byte that qualifies
inline constexpr std::size_t kSize = 0x88;
} // namespace spell_second_link

namespace control_event {
inline constexpr std::size_t kPressValue = 0x28;
inline constexpr std::size_t kHoldTime = 0x2C;
inline constexpr std::size_t kSize = 0x30;
} // namespace control_event

// The input handler's data for the control, which the game passes to slot 4 with every event and
// its own handler reads. Nothing of it is laid out for the plug-in: it only hands it on.
namespace control_data {
inline constexpr std::size_t kSize = 0x20;
} // namespace control_data

namespace toggle_handler {
inline constexpr std::size_t kHandleSlot = 4;
inline constexpr std::size_t kVtableSlots = 8;
} // namespace toggle_handler

} // namespace sim::layout
