#pragma once
// Everything the steering hook may write into a simulated projectile and its node, bit for bit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/game.h"
#include "support/bits.h"

namespace homing_test {

using test::Bits;

inline std::uint64_t Address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

struct Flight {
    std::array<std::uint32_t, 3> velocity;
    std::uint32_t elevation;
    std::uint32_t heading;
    std::array<std::uint32_t, 9> matrix;

    static Flight Of(const sim::Projectile& p) {
        Flight f{};
        f.velocity = Bits(p.Velocity());
        f.elevation = Bits(p.Elevation());
        f.heading = Bits(p.Heading());
        f.matrix = Bits(p.Matrix());
        return f;
    }
    bool operator==(const Flight&) const = default;
};

// Counts the 8-byte words that differ between two snapshots of the image's data pages.
inline int ChangedWords(const std::vector<std::byte>& before, const std::vector<std::byte>& after) {
    int changed = 0;
    for (std::size_t i = 0; i + 8 <= before.size() && i + 8 <= after.size(); i += 8) {
        changed += std::memcmp(&before[i], &after[i], 8) != 0 ? 1 : 0;
    }
    return changed;
}

} // namespace homing_test
