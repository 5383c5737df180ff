#pragma once
// Base64 (RFC 4648, with padding): bytes written in 64 characters that are safe anywhere in a page,
// four for every three bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// Appends `bytes` in base64. Pieces of a longer text may be appended one after another, each but
// the last a multiple of three bytes long.
void AppendBase64(std::string& out, std::string_view bytes);

// The bytes that `text` holds, or nothing when it is not base64 written as AppendBase64 writes it:
// only its 64 characters, padded with '=' to a multiple of four.
std::optional<std::string> FromBase64(std::string_view text);

// How many bytes base64 of this length holds at most.
inline constexpr std::size_t Base64Bytes(std::size_t characters) {
    return characters / 4 * 3;
}

} // namespace sandbox
