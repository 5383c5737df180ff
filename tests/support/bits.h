#pragma once
// Floating-point values as their bit patterns, for comparisons to the last bit: the sign of a zero
// counts, and a NaN equals itself.

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace test {

inline std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

inline std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// Any vector of three floats x, y, z: the game's, the plug-in's or the simulation's.
template <class Vector>
requires requires(const Vector& v) {
    { v.x } -> std::convertible_to<float>;
    { v.y } -> std::convertible_to<float>;
    { v.z } -> std::convertible_to<float>;
}
std::array<std::uint32_t, 3> Bits(const Vector& v) {
    return {Bits(static_cast<float>(v.x)), Bits(static_cast<float>(v.y)),
            Bits(static_cast<float>(v.z))};
}

template <std::size_t N>
std::array<std::uint32_t, N> Bits(const float (&values)[N]) {
    std::array<std::uint32_t, N> bits{};
    for (std::size_t i = 0; i < N; ++i) {
        bits[i] = Bits(values[i]);
    }
    return bits;
}

template <std::size_t N>
std::array<std::uint32_t, N> Bits(const std::array<float, N>& values) {
    std::array<std::uint32_t, N> bits{};
    for (std::size_t i = 0; i < N; ++i) {
        bits[i] = Bits(values[i]);
    }
    return bits;
}

} // namespace test
