// The game image under Windows: the array that the host executable (windows_host/game_image.c)
// keeps in its own .bss, so that GetModuleHandleA(nullptr) is the image base the plug-in resolves.

#include "sim/image_memory.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

using SimulatedGameImageFn = unsigned char* (*)(std::size_t* size);

constexpr std::uintptr_t kPageSize = 0x1000;

// Pages of a mapped image report the copy-on-write forms; the simulation speaks of the plain ones.
std::uint32_t PlainProtection(DWORD protection) {
    switch (protection) {
    case PAGE_WRITECOPY:
        return PAGE_READWRITE;
    case PAGE_EXECUTE_WRITECOPY:
        return PAGE_EXECUTE_READWRITE;
    default:
        return protection;
    }
}

} // namespace

ImageRegion AcquireImageRegion() {
    HMODULE program = GetModuleHandleA(nullptr);
    auto imageOf = reinterpret_cast<SimulatedGameImageFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(program, "SimulatedGameImage")));
    if (imageOf == nullptr) {
        std::fprintf(stderr, "The simulated game runs only inside game_host.exe, which holds "
                             "its image; this process exports no SimulatedGameImage\n");
        std::abort();
    }
    std::size_t arraySize = 0;
    const auto array = reinterpret_cast<std::uintptr_t>(imageOf(&arraySize));
    const auto base = reinterpret_cast<std::uintptr_t>(program);

    ImageRegion region;
    region.base = reinterpret_cast<std::byte*>(base);
    region.size = array + arraySize - base;
    // The pages below the array hold the host's own code and data.
    region.usableFrom = (array - base + kPageSize - 1) & ~(kPageSize - 1);
    return region;
}

bool SetImageProtection(void* address, std::size_t size, std::uint32_t protection) {
    DWORD previous = 0;
    return VirtualProtect(address, size, protection, &previous) != 0;
}

std::uint32_t QueryImageProtection(const void* address) {
    MEMORY_BASIC_INFORMATION info{};
    if (VirtualQuery(address, &info, sizeof info) == 0) {
        return 0;
    }
    return PlainProtection(info.Protect);
}

} // namespace sim
