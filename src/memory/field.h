#pragma once
// Typed access to a value at a fixed byte offset inside memory that another program lays out: the
// game's objects and the host's records alike. The bytes are copied, so neither the object's
// alignment nor its C++ type matters.

#include <cstddef>
#include <cstring>

namespace veerbolt::memory {

// A field of type T at byte offset `Offset` inside an object.
template <class T, std::size_t Offset>
struct Field {
    static T Read(const void* object) {
        T value;
        std::memcpy(&value, static_cast<const std::byte*>(object) + Offset, sizeof value);
        return value;
    }
    static void Write(void* object, const T& value) {
        std::memcpy(static_cast<std::byte*>(object) + Offset, &value, sizeof value);
    }
    static void* Address(void* object) { return static_cast<std::byte*>(object) + Offset; }
};

} // namespace veerbolt::memory
