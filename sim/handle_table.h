#pragma once
// The handles the game gave out, one after the other from kFirstHandle, and the reference each
// leads to: what LookupRefByHandle answers.

#include <cstdint>
#include <utility>
#include <vector>

namespace sim {

class HandleTable {
public:
    static constexpr std::uint32_t kFirstHandle = 0x00100001;

    // A new handle that leads to `reference`.
    std::uint32_t Add(void* reference) {
        references_.push_back(reference);
        return kFirstHandle + static_cast<std::uint32_t>(references_.size() - 1);
    }
    // Points a handle given out before at `reference`.
    void Set(std::uint32_t handle, void* reference) {
        references_[handle - kFirstHandle] = reference;
    }
    // The reference a handle leads to, and whether the game gave that handle out.
    std::pair<void*, bool> Resolve(std::uint32_t handle) const {
        if (handle < kFirstHandle || handle - kFirstHandle >= references_.size()) {
            return {nullptr, false};
        }
        return {references_[handle - kFirstHandle], true};
    }
    void Clear() { references_.clear(); }

private:
    std::vector<void*> references_; // by handle, from kFirstHandle
};

} // namespace sim
