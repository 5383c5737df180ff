// The game image inside game_host.exe: every game offset from its base lands in memory the
// simulation may use, and protections read back in the plain Win32 values the plug-in's
// PatchPointer restores.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "game/game_addresses.h"
#include "sim/image_memory.h"

namespace {

const sim::ImageRegion& Region() {
    static const sim::ImageRegion region = sim::AcquireImageRegion();
    return region;
}

TEST(ImageRegion, CoversEveryGameOffsetFromTheMainModuleBase) {
    const sim::ImageRegion& region = Region();
    EXPECT_EQ(static_cast<void*>(region.base), static_cast<void*>(GetModuleHandleA(nullptr)));
    EXPECT_EQ(region.usableFrom % 0x1000, 0u);
    // The plug-in's own table: every entry's first eight bytes (a global's value, a table's first
    // slot, the start of a stub) lie in usable pages.
    for (const veerbolt::game::GameEntry& entry : veerbolt::game::kGameEntries) {
        SCOPED_TRACE(entry.name);
        EXPECT_LE(region.usableFrom, entry.offset);
        EXPECT_LE(entry.offset + 8, region.size);
    }

    // Zero-filled and writable from the first usable page to the last byte.
    auto* first = reinterpret_cast<volatile std::uint64_t*>(region.base + region.usableFrom);
    auto* last = reinterpret_cast<volatile std::uint64_t*>(region.base + region.size - 8);
    EXPECT_EQ(*first, 0u);
    EXPECT_EQ(*last, 0u);
    *first = 1;
    *last = 1;
    *first = 0;
    *last = 0;
}

TEST(ImageRegion, ProtectionReadsBackAsSet) {
    std::byte* page = Region().base + 0x1694000; // the page of a projectile table
    for (std::uint32_t protection : {0x02u, 0x04u, 0x20u, 0x40u}) {
        ASSERT_TRUE(sim::SetImageProtection(page, 0x1000, protection));
        // Image pages are copy-on-write to Windows (0x08, 0x80); the simulation sees 0x04, 0x40.
        EXPECT_EQ(sim::QueryImageProtection(page), protection);
        EXPECT_EQ(sim::QueryImageProtection(page + 0xFFF), protection);
    }
    ASSERT_TRUE(sim::SetImageProtection(page, 0x1000, 0x04));
}

} // namespace
