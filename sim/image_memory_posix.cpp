// The game image on POSIX: one anonymous mapping, reserved rather than committed.

#include "sim/image_memory.h"

#include <sys/mman.h>

#include <cinttypes>
#include <cstdio>

#include "sim/image_symbols.h"

namespace sim {
namespace {

// Maps the Win32 values of image_memory.h onto mmap flags; any other value gives PROT_NONE, which
// leaves the pages unreachable.
int ProtFromWin32(std::uint32_t protection) {
    switch (protection) {
    case 0x02:
        return PROT_READ;
    case 0x04:
        return PROT_READ | PROT_WRITE;
    case 0x20:
        return PROT_READ | PROT_EXEC;
    case 0x40:
        return PROT_READ | PROT_WRITE | PROT_EXEC;
    default:
        return PROT_NONE;
    }
}

} // namespace

ImageRegion AcquireImageRegion() {
    // The mapping is anonymous and MAP_NORESERVE, so all of kSize is addressable but only touched
    // pages take memory; usableFrom is 0 because nothing else shares the mapping.
    void* base = mmap(nullptr, layout::image::kSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) {
        // Returns an empty region: Image's constructor sees the null base and aborts.
        return {};
    }
    return {static_cast<std::byte*>(base), layout::image::kSize, 0};
}

bool SetImageProtection(void* address, std::size_t size, std::uint32_t protection) {
    return mprotect(address, size, ProtFromWin32(protection)) == 0;
}

std::uint32_t QueryImageProtection(const void* address) {
    // The kernel's listing of this process's mappings is searched for the one holding the address;
    // 0 means the listing could not be read or no mapping holds the address.
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return 0;
    }
    const auto target = reinterpret_cast<std::uintptr_t>(address);
    std::uint32_t result = 0;
    char line[512];
    while (result == 0 && std::fgets(line, sizeof line, maps) != nullptr) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &begin, &end, perms) != 3 ||
            target < begin || target >= end) {
            continue;
        }
        const bool write = perms[1] == 'w';
        const bool execute = perms[2] == 'x';
        // Reverses ProtFromWin32 using the 'w' and 'x' of the permission field; for example, r-xp
        // gives 0x20.
        result = execute ? (write ? 0x40u : 0x20u) : (write ? 0x04u : 0x02u);
    }
    std::fclose(maps);
    return result;
}

} // namespace sim
