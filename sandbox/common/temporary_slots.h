#pragma once
// The temporaries that an interruption must remove, kept where a signal handler (or Windows's
// console control thread) can reach them without a lock or an allocation: a fixed set of slots,
// each with its path in a fixed buffer and an atomic state. The operating system's file
// (interruption_posix.cpp, interruption_win32.cpp) holds one set, of its own characters and length.
//
// A slot goes free -> making (a temporary is being created) -> held (its path is in the buffer)
// -> free. The handler takes every slot for good: a held one it removes, a making one it waits
// for (the thread making it is never the handler's, see Claim), a free one it closes, so that
// nothing new is made behind it.

#include <atomic>
#include <cstddef>

namespace sandbox {

template <class Char, std::size_t Slots, std::size_t Length>
class TemporarySlots {
public:
    static constexpr int kNone = -1;

    // A slot for a temporary about to be made, or kNone when the program is ending (make none).
    int Claim() {
        for (std::size_t i = 0; i < Slots; ++i) {
            int expected = kFree;
            if (state_[i].compare_exchange_strong(expected, kMaking)) {
                return static_cast<int>(i);
            }
        }
        return kNone;
    }

    // The temporary is made: its path, whether it is a folder. A path too long for the buffer is
    // longer than the system takes, so it was never made; it is kept empty rather than cut.
    void Hold(int slot, const Char* path, bool folder) {
        std::size_t n = 0;
        while (path[n] != Char{}) {
            ++n;
        }
        if (n >= Length) {
            n = 0;
        }
        for (std::size_t i = 0; i < n; ++i) {
            paths_[slot][i] = path[i];
        }
        paths_[slot][n] = Char{};
        folder_[slot] = folder;
        state_[slot].store(kHeld, std::memory_order_release);
    }

    // The slot is no longer needed (nothing was made, or the temporary was renamed or removed).
    void Release(int slot) {
        int expected = kMaking;
        if (!state_[slot].compare_exchange_strong(expected, kFree)) {
            expected = kHeld;
            state_[slot].compare_exchange_strong(expected, kFree);
        }
        // Otherwise the handler has taken it: the program is ending.
    }

    // The handler's part: removes every held temporary with `remove` and closes every slot.
    template <class Remove>
    void RemoveAll(Remove&& remove) {
        for (std::size_t i = 0; i < Slots; ++i) {
            for (;;) {
                int state = state_[i].load(std::memory_order_acquire);
                if (state == kMaking) {
                    continue; // another thread is creating it; it takes no time
                }
                if (state == kEnding || state_[i].compare_exchange_weak(state, kEnding)) {
                    if (state == kHeld && paths_[i][0] != Char{}) {
                        remove(paths_[i], folder_[i]);
                    }
                    break;
                }
            }
        }
    }

private:
    static constexpr int kFree = 0;
    static constexpr int kMaking = 1;
    static constexpr int kHeld = 2;
    static constexpr int kEnding = 3;

    std::atomic<int> state_[Slots] = {};
    Char paths_[Slots][Length] = {};
    bool folder_[Slots] = {};
};

// Frees a slot of the system's own set (interruption_posix.cpp, interruption_win32.cpp): its
// temporary is gone, or was never made.
void ReleaseTemporarySlot(int slot);

} // namespace sandbox
