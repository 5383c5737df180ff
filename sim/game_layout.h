#pragma once
// Where the simulated game keeps what the plug-in reads: image offsets of runtime 1.5.39 and the
// byte layout of its objects. Declared here on their own, not taken from the plug-in, so that a
// wrong offset on either side shows up as a failing test instead of two agreeing mistakes.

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

namespace image {
inline constexpr std::uintptr_t kProjectileTableA = 0x1694ED8;
inline constexpr std::uintptr_t kProjectileTableB = 0x1690378;
inline constexpr std::uintptr_t kToggleHandlerTable = 0x1689418;
inline constexpr std::uintptr_t kProjectileUpdate = 0x7505D0;
inline constexpr std::uintptr_t kToggleHandler = 0x709970;
inline constexpr std::uintptr_t kShowNotification = 0x8DA880;
inline constexpr std::uintptr_t kLookupRefByHandle = 0x132A20;
inline constexpr std::uintptr_t kEligibilityTest1 = 0x5E82F0;
inline constexpr std::uintptr_t kEligibilityTest2 = 0x91CAD0;
inline constexpr std::uintptr_t kLookupFormById = 0x1943B0;
inline constexpr std::uintptr_t kRuntimeDynamicCast = 0x1363522;
inline constexpr std::uintptr_t kGetEventSources = 0x186910;
inline constexpr std::uintptr_t kAttachSink = 0x56BAB0;
inline constexpr std::uintptr_t kActorListSingleton = 0x1EE5AD0;
inline constexpr std::uintptr_t kSkippedHandle = 0x1EE5ABC;
inline constexpr std::uintptr_t kPlayerPointer = 0x2F4DEF8;
inline constexpr std::uintptr_t kCastFromDescriptor = 0x1E36E80;
inline constexpr std::uintptr_t kCastToDescriptor = 0x1E36EE8;
inline constexpr std::size_t kSize = 0x3000000;
inline constexpr std::uintptr_t kLowestOffset = kLookupRefByHandle;
} // namespace image

inline constexpr std::size_t kProjectileTableSlots = 140;
inline constexpr std::size_t kProjectileUpdateSlot = 134;
inline constexpr std::size_t kToggleTableSlots = 8;
inline constexpr std::size_t kToggleHandleSlot = 4;
inline constexpr std::size_t kReferenceTableSlots = 160;
inline constexpr std::size_t kScanExclusionSlot = 94;
inline constexpr std::size_t kSceneNodeSlot = 112;
inline constexpr std::size_t kExclusionSlot = 153;
inline constexpr std::size_t kNodeTableSlots = 48;
inline constexpr std::size_t kFindNodeSlot = 42;
inline constexpr std::size_t kSinkHandleEventSlot = 1;

namespace reference {
inline constexpr std::size_t kTypeCode = 0x1A;
inline constexpr std::size_t kPosition = 0x54;
inline constexpr std::size_t kAimLink = 0x1F0;
inline constexpr std::size_t kFlags = 0x1FC;
inline constexpr std::size_t kSize = 0x280;
inline constexpr std::uint32_t kExclusionFlag = 0x40000;
} // namespace reference

namespace aim_link {
inline constexpr std::size_t kNext = 0x268;
inline constexpr std::size_t kFirstSize = 0x270;
inline constexpr std::size_t kEntry = 0x50;
inline constexpr std::size_t kSecondSize = 0x58;
inline constexpr std::size_t kEntryName = 0x08;
inline constexpr std::size_t kEntrySize = 0x10;
} // namespace aim_link

namespace projectile {
inline constexpr std::size_t kElevation = 0x48;
inline constexpr std::size_t kHeading = 0x50;
inline constexpr std::size_t kPosition = 0x54;
inline constexpr std::size_t kVelocity = 0xFC;
inline constexpr std::size_t kKind = 0x120;
inline constexpr std::size_t kSize = 0x130;
} // namespace projectile

namespace node {
inline constexpr std::size_t kRotation = 0x48;
inline constexpr std::size_t kWorldPosition = 0xD4;
inline constexpr std::size_t kSize = 0xE0;
} // namespace node

namespace actor_list {
inline constexpr std::size_t kHandles = 0x30;
inline constexpr std::size_t kCount = 0x40;
inline constexpr std::size_t kSize = 0x48;
} // namespace actor_list

namespace event_sources {
inline constexpr std::size_t kSpellCast = 0xE18;
inline constexpr std::size_t kBowShot = 0xE70;
inline constexpr std::size_t kSize = 0xEC8;
} // namespace event_sources

namespace spell_cast_event {
inline constexpr std::size_t kCaster = 0x00;
inline constexpr std::size_t kFormId = 0x08;
inline constexpr std::size_t kSize = 0x10;
} // namespace spell_cast_event

namespace spell {
inline constexpr std::size_t kFirstLink = 0x78;
inline constexpr std::size_t kSize = 0x80;
inline constexpr std::size_t kSecondLink = 0xC8;    // in the first linked object
inline constexpr std::size_t kRequiredField = 0xDC; // in the first linked object
inline constexpr std::size_t kFirstLinkSize = 0xE0;
inline constexpr std::size_t kDeliveryByte = 0x82; // in the second linked object
inline constexpr std::size_t kSecondLinkSize = 0x88;
} // namespace spell

namespace control_event {
inline constexpr std::size_t kPressValue = 0x28;
inline constexpr std::size_t kHoldTime = 0x2C;
inline constexpr std::size_t kSize = 0x30;
} // namespace control_event

} // namespace sim::layout
