#pragma once
// Everything the steering hook may write into a simulated projectile and its node, bit for bit.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/game.h"

namespace homing_test {

inline std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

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
        const sim::Vec3 v = p.Velocity();
        f.velocity = {Bits(v.x), Bits(v.y), Bits(v.z)};
        f.elevation = Bits(p.Elevation());
        f.heading = Bits(p.Heading());
        const auto m = p.Matrix();
        for (int i = 0; i < 9; ++i) {
            f.matrix[i] = Bits(m[i]);
        }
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
