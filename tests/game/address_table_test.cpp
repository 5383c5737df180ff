// The game addresses the plug-in resolves at start-up, in this test program's own copy of the
// plug-in code: static initialisation has run before any test, inside the simulated game.

#include <gtest/gtest.h>

#include "game/game_addresses.h"
#include "sim/game.h"

namespace {

using namespace veerbolt::game;

TEST(GameAddressTable, StartUpEntriesAreImageBasePlusTheirOffsets) {
    const std::uintptr_t base = sim::Game::Instance().ImageBase();
    ASSERT_EQ(ImageBase, base);

    const struct {
        const char* name;
        const void* resolved;
        std::uintptr_t offset;
    } entries[] = {
        {"ProjectileVtableA", ProjectileVtableA, kProjectileVtableAOffset},
        {"ProjectileVtableB", ProjectileVtableB, kProjectileVtableBOffset},
        {"GameProjectileUpdate", reinterpret_cast<const void*>(GameProjectileUpdate),
         kGameProjectileUpdateOffset},
        {"ToggleHandlerVtable", ToggleHandlerVtable, kToggleHandlerVtableOffset},
        {"GameToggleHandler", reinterpret_cast<const void*>(GameToggleHandler),
         kGameToggleHandlerOffset},
        {"ShowNotification", reinterpret_cast<const void*>(ShowNotification),
         kShowNotificationOffset},
        {"ActorListSingleton", ActorListSingleton, kActorListSingletonOffset},
        {"SkippedHandle", SkippedHandle, kSkippedHandleOffset},
        {"LookupRefByHandle", reinterpret_cast<const void*>(LookupRefByHandle),
         kLookupRefByHandleOffset},
        {"EligibilityTest2", reinterpret_cast<const void*>(EligibilityTest2),
         kEligibilityTest2Offset},
        {"PlayerPointer", PlayerPointer, kPlayerPointerOffset},
        {"LookupFormById", reinterpret_cast<const void*>(LookupFormById), kLookupFormByIdOffset},
        {"RuntimeDynamicCast", reinterpret_cast<const void*>(RuntimeDynamicCast),
         kRuntimeDynamicCastOffset},
        {"GetEventSources", reinterpret_cast<const void*>(GetEventSources), kGetEventSourcesOffset},
    };
    for (const auto& entry : entries) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(entry.resolved), base + entry.offset)
            << entry.name;
    }
}

TEST(GameAddressTable, AtUseEntriesGiveTheSameAddressAtEveryUse) {
    const std::uintptr_t base = sim::Game::Instance().ImageBase();
    for (int use = 0; use < 2; ++use) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(EligibilityTest1()),
                  base + kEligibilityTest1Offset);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(AttachSink()), base + kAttachSinkOffset);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CastFromTypeDescriptor()),
                  base + kCastFromTypeDescriptorOffset);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(CastToTypeDescriptor()),
                  base + kCastToTypeDescriptorOffset);
    }
}

} // namespace
