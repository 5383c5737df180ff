/*
 * Converts bytes to and from base64 text padded with '='. Encoding packs three bytes at a time
 * into a 24-bit group and writes it as four 6-bit digits. Decoding reverses this through a
 * 256-entry table that is built at compile time from the same digit string, and it rejects any
 * text the encoder would not have written.
 */
#include "sandbox/common/base64.h"

#include <array>
#include <cstdint>

namespace sandbox {
namespace {

constexpr std::string_view kDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Each character's value, or -1 for one that is not a digit.
constexpr std::array<std::int8_t, 256> kValues = [] {
    std::array<std::int8_t, 256> values{};
    // Filled with -1 first, so every byte outside the 64 digits reads as not a digit; that
    // includes '='.
    values.fill(-1);
    for (std::size_t i = 0; i < kDigits.size(); ++i) {
        values[static_cast<unsigned char>(kDigits[i])] = static_cast<std::int8_t>(i);
    }
    return values;
}();

} // namespace

void AppendBase64(std::string& out, std::string_view bytes) {
    // Four characters for each started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 = 8.
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
            static_cast<unsigned char>(bytes[i + 2]);
        for (const int shift : {18, 12, 6, 0}) {
            out += kDigits[(group >> shift) & 0x3F];
        }
    }
    // One or two bytes remain. For example, 'M' (0x4D) gives the group 0x4D0000, whose top digits
    // are 19 'T' and 16 'Q', then "==".
    const std::size_t left = bytes.size() - i;
    if (left == 0) {
        return;
    }
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left == 2) {
        group |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    }
    out += kDigits[(group >> 18) & 0x3F];
    out += kDigits[(group >> 12) & 0x3F];
    out += left == 2 ? kDigits[(group >> 6) & 0x3F] : '=';
    out += '=';
}

std::optional<std::string> FromBase64(std::string_view text) {
    // The encoder always pads, so any length that is not a multiple of four is refused.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(Base64Bytes(text.size()));
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding only at the very end: "xx==" or "xxx=".
        const std::size_t padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] != '=' ? 1 : 2;
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // Padding positions count as zero bits. A '=' anywhere else reads -1 and fails.
            const std::int8_t value =
                k >= 4 - padding ? 0 : kValues[static_cast<unsigned char>(text[i + k])];
            if (value < 0) {
                return std::nullopt;
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // The bits that padding leaves over must be zero, as AppendBase64 writes them.
        if ((padding == 1 && (group & 0xFF) != 0) || (padding == 2 && (group & 0xFFFF) != 0)) {
            return std::nullopt;
        }
        // The top byte is always written, the middle one only with at most one '=', and the low
        // one only with none.
        bytes += static_cast<char>(group >> 16);
        if (padding < 2) {
            bytes += static_cast<char>(group >> 8 & 0xFF);
        }
        if (padding < 1) {
            bytes += static_cast<char>(group & 0xFF);
        }
    }
    return bytes;
}

} // namespace sandbox
