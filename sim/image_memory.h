#pragma once
// The memory that plays the game executable's image, and page protection on it. POSIX: an mmap'ed
// region. Windows: a zero-initialised array inside the host executable's own image, so that
// GetModuleHandleA(nullptr) plus every game offset lands inside it.

#include <cstddef>
#include <cstdint>

namespace sim {

struct ImageRegion {
    std::byte* base = nullptr;  // what the plug-in resolves as ImageBase
    std::size_t size = 0;       // every game offset + 8 lies below base + size
    std::size_t usableFrom = 0; // the simulation writes only at offsets >= usableFrom
};

// Called once per process; the region lives until the process ends.
ImageRegion AcquireImageRegion();

// Protection as Win32 values, on every platform.
inline constexpr std::uint32_t kPageReadOnly = 0x02;
inline constexpr std::uint32_t kPageReadWrite = 0x04;
inline constexpr std::uint32_t kPageExecuteRead = 0x20;
inline constexpr std::uint32_t kPageExecuteReadWrite = 0x40;

bool SetImageProtection(void* address, std::size_t size, std::uint32_t protection);
std::uint32_t QueryImageProtection(const void* address);

} // namespace sim
