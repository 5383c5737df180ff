/*
 * Replaces global operator new and delete in every form and, on glibc without a sanitizer, malloc,
 * calloc and realloc, so that each allocation in the process raises one counter while a window is
 * open. Operator new counts itself and then takes memory straight from glibc's allocator, so one
 * allocation is counted once. Every delete form hands memory back through free. AllocationsDuring
 * opens the window, runs the work and closes it.
 */
#include "counting_allocator.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// The C allocator is counted too where glibc lets a program stand in front of its own: C code
// (stdio, for one) allocates through it without ever reaching operator new. Sanitizers own these
// names, so there only operator new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VEERBOLT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VEERBOLT_SANITIZED 1
#endif
#endif
#if defined(__GLIBC__) && !defined(VEERBOLT_SANITIZED)
#define VEERBOLT_COUNT_MALLOC 1
extern "C" {
// glibc's own allocator entry points: the replacements below reach the real allocator through them
// rather than calling back into themselves.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
}
#endif

namespace robustness_test {
namespace {

// Atomic because any thread may allocate while the window is open; the flag decides whether an
// allocation counts at all.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count() {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

// Uncounted: operator new counts once, whatever it allocates through.
void* RawAllocate(std::size_t size) {
#if defined(VEERBOLT_COUNT_MALLOC)
    return __libc_malloc(size);
#else
    return std::malloc(size);
#endif
}

void* Allocate(std::size_t size) {
    Count();
    // A zero-size request becomes one byte, so `new int[0]` still gets a non-null pointer of its
    // own.
    if (void* memory = RawAllocate(size != 0 ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants the size to be a multiple of the alignment, so it is rounded up: size 20
    // with alignment 16 gives (20 + 15) / 16 * 16 = 32.
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

long AllocationsDuring(const std::function<void()>& work) {
    // The count is reset before the window opens, so each call reports only what its own work
    // allocated.
    allocations.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_relaxed);
    work();
    counting.store(false, std::memory_order_relaxed);
    return allocations.load(std::memory_order_relaxed);
}

} // namespace robustness_test

using robustness_test::Allocate;
using robustness_test::AllocateAligned;

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms turn the bad_alloc from Allocate into a null result.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

#if defined(VEERBOLT_COUNT_MALLOC)
extern "C" {
// Each call counts once and then forwards to glibc's function of the same kind.
void* malloc(std::size_t size) noexcept {
    robustness_test::Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    robustness_test::Count();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, std::size_t size) noexcept {
    robustness_test::Count();
    return __libc_realloc(memory, size);
}
}
bool robustness_test::CountsMalloc() {
    return true;
}
#else
bool robustness_test::CountsMalloc() {
    return false;
}
#endif
