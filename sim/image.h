#pragma once
// The game executable's image as the plug-in sees it: jump stubs at every function offset, the
// three virtual tables on read-only pages, the globals and the two type descriptors.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/image_memory.h"

namespace sim {

// A game function's jump stub: at `offset`, into `handler`.
struct ImageStub {
    std::uintptr_t offset;
    void* handler;
};

// Where each stub jumps and what the tables hold, all C++ functions of the simulation.
struct ImageHandlers {
    std::span<const ImageStub> stubs; // one per game function of the symbol table
    void* projectileSceneNode;        // slot 112 of both projectile tables
    void* replacedProjectileSlot;     // slot 134 as the game ships it
    void* replacedToggleSlot;         // slot 4 as the game ships it
    void* unexpectedSlot;             // every other slot
};

class Image {
public:
    Image();

    // Writes the image afresh, as the game ships it, and sets each page's protection.
    void Build(const ImageHandlers& handlers);

    std::uintptr_t Base() const { return reinterpret_cast<std::uintptr_t>(region_.base); }
    std::size_t Size() const { return region_.size; }
    template <class T>
    T* At(std::uintptr_t offset) const {
        return reinterpret_cast<T*>(region_.base + offset);
    }
    void** Slot(std::uintptr_t tableOffset, std::size_t slot) const {
        return At<void*>(tableOffset) + slot;
    }
    // The bytes of every page the image uses, in a fixed order.
    std::vector<std::byte> Snapshot() const;

private:
    ImageRegion region_;
};

} // namespace sim
