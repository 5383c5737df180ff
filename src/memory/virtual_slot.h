#pragma once
// A raw slot of an object's virtual table, as another compiler laid the table out.

#include <cstddef>

#include "memory/field.h"

namespace veerbolt::memory {

// Virtual slot `Slot` (byte offset 8 * Slot in the table that the object's first field points to),
// called as a free function with the object first: the same registers as a member call on x64.
template <class Fn, std::size_t Slot>
struct VirtualSlot {
    static Fn Of(const void* object) {
        auto table = Field<void* const*, 0x00>::Read(object);
        return reinterpret_cast<Fn>(table[Slot]);
    }
    static constexpr std::size_t kByteOffset = Slot * sizeof(void*);
};

} // namespace veerbolt::memory
