#pragma once
// The image's symbols as data: every entry of the table in image_symbol_table.h with its name and
// offset, and the offsets as constants layout::image::k<Name>.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/image_symbol_table.h"

namespace sim {

inline constexpr std::size_t kTypeDescriptorSize = 0x40;

struct ImageSymbol {
    const char* name;
    std::uintptr_t offset;
};

// Every symbol of the table with its offset, in the table's order.
#define SIM_IMAGE_SYMBOL_ENTRY(name, offset, ...) ImageSymbol{#name, offset},
#define SIM_IMAGE_FUNCTION_ENTRY(fn, name, offset, ...) SIM_IMAGE_SYMBOL_ENTRY(name, offset)
inline constexpr ImageSymbol kImageSymbols[] = {
    SIM_IMAGE_SYMBOLS(SIM_IMAGE_FUNCTION_ENTRY, SIM_IMAGE_SYMBOL_ENTRY)};
#undef SIM_IMAGE_FUNCTION_ENTRY
#undef SIM_IMAGE_SYMBOL_ENTRY

inline std::span<const ImageSymbol> ImageSymbols() {
    return kImageSymbols;
}

namespace layout::image {

#define SIM_IMAGE_OFFSET(name, offset, ...) inline constexpr std::uintptr_t k##name = offset;
#define SIM_IMAGE_FUNCTION_OFFSET(fn, name, offset, ...) SIM_IMAGE_OFFSET(name, offset)
SIM_IMAGE_SYMBOLS(SIM_IMAGE_FUNCTION_OFFSET, SIM_IMAGE_OFFSET)
#undef SIM_IMAGE_FUNCTION_OFFSET
#undef SIM_IMAGE_OFFSET

// The image's extent: every symbol lies at or above the lowest offset and ends within the size
// (image.cpp checks it).
inline constexpr std::size_t kSize = SIM_IMAGE_SIZE;
inline constexpr std::uintptr_t kLowestOffset = [] {
    std::uintptr_t lowest = kSize;
    for (const ImageSymbol& symbol : kImageSymbols) {
        lowest = symbol.offset < lowest ? symbol.offset : lowest;
    }
    return lowest;
}();

} // namespace layout::image
} // namespace sim
