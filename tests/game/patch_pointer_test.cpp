/*
 * Checks PatchPointer against the simulated game's image. On a read-only table slot and on a
 * writable global, it must store the new pointer, put the page's protection back and touch no
 * neighbouring byte. On an address with no mapping, it must leave the slot alone and print exactly
 * one line naming it. Each test starts from a reset game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game_addresses.h"
#include "game/patch_pointer.h"
#include "sim/game.h"
#include "support/released_page.h"

namespace {

using veerbolt::game::PatchPointer;

class PatchPointerTest : public ::testing::Test {
protected:
    void SetUp() override { game.Reset(); }
    sim::Game& game = sim::Game::Instance();
};

// The slot's page keeps its protection and only the slot's 8 bytes change, read-only or not.
TEST_F(PatchPointerTest, WritesExactlyTheSlotAndRestoresTheProtection) {
    const struct {
        const char* page;
        std::uintptr_t offset;
        std::uint32_t protection;
    } cases[] = {
        {"read-only table", veerbolt::game::kProjectileVtableAOffset + 0x430, 0x02},
        {"read-only table", veerbolt::game::kToggleHandlerVtableOffset + 0x20, 0x02},
        {"writable globals", veerbolt::game::kActorListSingletonOffset, 0x04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto* slot = reinterpret_cast<void**>(game.ImageBase() + c.offset);
        ASSERT_EQ(game.Protection(slot), c.protection);
        // The window is 64 bytes, starting 24 bytes before the slot. The slot is bytes 24 to 31 of
        // it, the only bytes allowed to differ.
        std::vector<unsigned char> before(64);
        std::memcpy(before.data(), reinterpret_cast<unsigned char*>(slot) - 24, before.size());

        // All eight bytes differ, so a store that lands partly or shifted would show up.
        void* value = reinterpret_cast<void*>(0x1122334455667788ull);
        PatchPointer(slot, value);

        EXPECT_EQ(*slot, value);
        EXPECT_EQ(game.Protection(slot), c.protection);
        std::vector<unsigned char> after(64);
        std::memcpy(after.data(), reinterpret_cast<unsigned char*>(slot) - 24, after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (i < 24 || i >= 32) {
                EXPECT_EQ(after[i], before[i]) << "neighbouring byte " << i;
            }
        }
    }
}

TEST_F(PatchPointerTest, AProtectionChangeThatFailsLeavesTheSlotAloneAndSaysWhich) {
    // An address with no mapping: the protection can't be lifted, and a store would fault.
    void* mapping = test::ReleasedPage();
    ASSERT_NE(mapping, nullptr);
    auto* slot = static_cast<void**>(mapping) + 3;

    testing::internal::CaptureStdout();
    PatchPointer(slot, reinterpret_cast<void*>(0x1234));
    const std::string out = testing::internal::GetCapturedStdout();

    // The buffer holds 16 upper-case hexadecimal digits plus the terminator, the form in which the
    // printed line gives the slot's address.
    char address[17];
    std::snprintf(address, sizeof address, "%016llX",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(slot)));
    EXPECT_NE(out.find(address), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

} // namespace
