/*
 * Renders a run's observations as one growing text buffer, each item followed by a space and
 * EndLine closing a line. Pointers get names: null, an offset into the image, "stack" for the 1
 * MiB just below the anchor, or pN by order of first sighting. NamePointersIn sends a log's
 * 16-digit hexadecimal runs through that same naming, so the log and the stream share one
 * numbering. Hash folds the finished text into one FNV-1a value for comparing runs.
 */
#include "trace_stream.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace trace {
namespace {
constexpr std::uint64_t kStackReach = 1u << 20;
} // namespace

void TraceStream::Text(std::string_view text) {
    text_ += text;
    text_ += ' ';
}

void TraceStream::Integer(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%" PRIX64 " ", value);
    text_ += buffer;
}

void TraceStream::Pointer(std::uint64_t address) {
    char buffer[40];
    if (address == 0) {
        std::snprintf(buffer, sizeof buffer, "null ");
    } else if (address >= imageBase_ && address - imageBase_ < imageSize_) {
        std::snprintf(buffer, sizeof buffer, "image+%" PRIX64 " ", address - imageBase_);
    } else if (address < stackAnchor_ && stackAnchor_ - address < kStackReach) {
        std::snprintf(buffer, sizeof buffer, "stack ");
    } else {
        // seen_.size() is evaluated before the insert, so the first new address becomes p0 and the
        // next p1. A repeated address keeps the number it got first.
        const auto [entry, added] = seen_.try_emplace(address, seen_.size());
        std::snprintf(buffer, sizeof buffer, "p%zu ", entry->second);
    }
    text_ += buffer;
}

void TraceStream::Float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "f%08" PRIX32 " ", bits);
    text_ += buffer;
}

void TraceStream::Bytes(const void* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        text_ += kDigits[bytes[i] >> 4];
        text_ += kDigits[bytes[i] & 0xF];
    }
    text_ += ' ';
}

void TraceStream::EndLine() {
    text_ += '\n';
}

std::uint64_t TraceStream::Hash() const {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text_) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string TraceStream::NamePointersIn(std::string_view text) {
    const auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    std::string named;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = 0;
        while (i + run < text.size() && isDigit(text[i + run])) {
            ++run;
        }
        // Only a run of exactly 16 is treated as a pointer. A 12-digit or an 18-digit run is
        // copied unchanged.
        if (run == 16) {
            const std::uint64_t value =
                std::strtoull(std::string(text.substr(i, 16)).c_str(), nullptr, 16);
            // Pointer appends its name to text_, so the name is cut back off after copying. Only
            // seen_ keeps the new entry, which later Pointer calls reuse.
            const std::size_t before = text_.size();
            Pointer(value);
            named += text_.substr(before, text_.size() - before - 1); // without the space
            text_.resize(before);
            i += run;
        } else if (run > 0) {
            named += text.substr(i, run);
            i += run;
        } else {
            named += text[i++];
        }
    }
    return named;
}

} // namespace trace
