#pragma once
// A behaviour trace as text: one line per thing the game saw, with every pointer replaced by a
// name that survives address-space layout changes (an image offset, or the order in which the
// pointer first appeared), so that two runs of the same world give the same bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace trace {

class TraceStream {
public:
    // `stackAnchor` is an address in the caller's stack frame: the callees' frames lie just below
    // it, and their addresses are named "stack", since a frame's layout is no behaviour.
    TraceStream(std::uintptr_t imageBase, std::size_t imageSize, const void* stackAnchor)
        : imageBase_(imageBase), imageSize_(imageSize),
          stackAnchor_(reinterpret_cast<std::uintptr_t>(stackAnchor)) {}

    void Text(std::string_view text);
    void Integer(std::uint64_t value);
    void Pointer(std::uint64_t address);
    void Float(float value); // by its bits: a NaN's payload and the sign of zero count
    void Bytes(const void* data, std::size_t size);
    void EndLine();

    const std::string& Contents() const { return text_; }
    std::uint64_t Hash() const; // FNV-1a, 64 bits

    // Replaces every run of exactly 16 upper-case hexadecimal digits (the log's pointers) by the
    // pointer's name in this stream.
    std::string NamePointersIn(std::string_view text);

private:
    std::uintptr_t imageBase_;
    std::size_t imageSize_;
    std::uintptr_t stackAnchor_;
    std::unordered_map<std::uint64_t, std::size_t> seen_;
    std::string text_;
};

} // namespace trace
