/*
 * Lays the simulated game image out in the region that AcquireImageRegion hands over. Extents
 * turns each row of the symbol table into a byte span with its final protection. Build uses those
 * spans twice: first it makes every touched page writable and zeroes it, and after the stubs,
 * virtual tables and type-descriptor names are written it sets each page's final protection.
 * Snapshot walks the same spans in the same order, so two snapshots can be compared byte for byte.
 */
#include "sim/image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sim/game_layout.h"
#include "sim/image_symbols.h"

namespace sim {
namespace {

using namespace layout::image;

constexpr std::size_t kPage = 0x1000;
// Two opcode bytes, the eight-byte target and two more opcode bytes: 2 + 8 + 2 = 12 bytes per
// function stub, which the fit check and Extents both use.
constexpr std::size_t kStubSize = 12;

struct Extent {
    std::uintptr_t offset;
    std::size_t size;
    std::uint32_t protection;
};

// Every symbol of the image with its final protection; pages are shared only by equals.
std::vector<Extent> Extents() {
    std::vector<Extent> extents;
#define SIM_FUNCTION_EXTENT(fn, name, offset, ...)                                                 \
    extents.push_back({offset, kStubSize, kPageExecuteRead});
#define SIM_DATA_EXTENT(name, offset, size, protection)                                            \
    extents.push_back({offset, size, protection});
    SIM_IMAGE_SYMBOLS(SIM_FUNCTION_EXTENT, SIM_DATA_EXTENT)
#undef SIM_DATA_EXTENT
#undef SIM_FUNCTION_EXTENT
    return extents;
}

// Every symbol ends within the image, whose size game_host.exe's array shares.
constexpr bool EverySymbolFitsTheImage() {
    bool fits = true;
#define SIM_FUNCTION_FITS(fn, name, offset, ...) fits = fits && offset + kStubSize <= kSize;
#define SIM_DATA_FITS(name, offset, size, protection) fits = fits && offset + (size) <= kSize;
    SIM_IMAGE_SYMBOLS(SIM_FUNCTION_FITS, SIM_DATA_FITS)
#undef SIM_DATA_FITS
#undef SIM_FUNCTION_FITS
    return fits;
}
static_assert(EverySymbolFitsTheImage(), "a symbol ends past the image: raise SIM_IMAGE_SIZE");

// Rounds down to the start of the page: 0x1EE5ABC gives 0x1EE5000.
std::uintptr_t PageOf(std::uintptr_t offset) {
    return offset & ~(kPage - 1);
}

void WriteStub(std::byte* at, void* target) {
    // movabs rax, target; jmp rax
    const unsigned char prefix[2] = {0x48, 0xB8};
    const unsigned char jump[2] = {0xFF, 0xE0};
    std::memcpy(at, prefix, sizeof prefix);
    std::memcpy(at + 2, &target, sizeof target);
    std::memcpy(at + 10, jump, sizeof jump);
}

void FillTable(void** table, std::size_t slots, void* value) {
    for (std::size_t i = 0; i < slots; ++i) {
        table[i] = value;
    }
}

} // namespace

Image::Image() : region_(AcquireImageRegion()) {
    // The constructor aborts rather than throws when the region is missing, is smaller than kSize,
    // or has the host's own pages reaching into the lowest symbol's page, since Build would then
    // write below usableFrom.
    if (region_.base == nullptr || region_.size < kSize ||
        region_.usableFrom > PageOf(kLowestOffset)) {
        std::fprintf(stderr, "simulated game: no room for the game image\n");
        std::abort();
    }
}

void Image::Build(const ImageHandlers& handlers) {
    const auto extents = Extents();
    for (const auto& extent : extents) {
        // Every page is zeroed before any is written, so a page shared by two symbols is never
        // cleared after one of them is filled; offset 0x1EE5ABC with size 4 touches only page
        // 0x1EE5000.
        for (auto page = PageOf(extent.offset); page < extent.offset + extent.size; page += kPage) {
            SetImageProtection(At<std::byte>(page), kPage, kPageReadWrite);
            std::memset(At<std::byte>(page), 0, kPage);
        }
    }

    for (const ImageStub& stub : handlers.stubs) {
        WriteStub(At<std::byte>(stub.offset), stub.handler);
    }

    // Every slot first points at the unexpected-slot handler, so a call through any slot not set
    // below is still recorded; then the shipped slots are put in place.
    for (auto table : {kProjectileVtableA, kProjectileVtableB}) {
        FillTable(At<void*>(table), layout::projectile::kVtableSlots, handlers.unexpectedSlot);
        *Slot(table, layout::reference::kGetSceneNodeSlot) = handlers.projectileSceneNode;
        *Slot(table, layout::projectile::kUpdateSlot) = handlers.replacedProjectileSlot;
    }
    FillTable(At<void*>(kToggleHandlerVtable), layout::toggle_handler::kVtableSlots,
              handlers.unexpectedSlot);
    *Slot(kToggleHandlerVtable, layout::toggle_handler::kHandleSlot) = handlers.replacedToggleSlot;

    // The name goes 16 bytes into the descriptor and is cut to the remaining 48 bytes (0x40 - 16).
    std::snprintf(At<char>(kCastFromTypeDescriptor + 16), kTypeDescriptorSize - 16,
                  ".?AVSimForm@@");
    std::snprintf(At<char>(kCastToTypeDescriptor + 16), kTypeDescriptorSize - 16, ".?AVSimSpell@@");

    // Final protections are set only now, because read-only and execute-read pages would refuse
    // the writes above.
    for (const auto& extent : extents) {
        for (auto page = PageOf(extent.offset); page < extent.offset + extent.size; page += kPage) {
            SetImageProtection(At<std::byte>(page), kPage, extent.protection);
        }
    }
}

std::vector<std::byte> Image::Snapshot() const {
    std::vector<std::byte> bytes;
    // A page shared by two symbols is copied once for each of them.
    for (const auto& extent : Extents()) {
        for (auto page = PageOf(extent.offset); page < extent.offset + extent.size; page += kPage) {
            const std::byte* start = At<std::byte>(page);
            bytes.insert(bytes.end(), start, start + kPage);
        }
    }
    return bytes;
}

} // namespace sim
