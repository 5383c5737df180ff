// What a Temporary does alike on every system; each system's file (interruption_posix.cpp,
// interruption_win32.cpp) holds the slots and makes the temporary.

#include "sandbox/common/interruption.h"

#include "sandbox/common/temporary_slots.h"

namespace sandbox {

void Temporary::Forget() {
    if (slot_ >= 0) {
        ReleaseTemporarySlot(slot_);
        slot_ = -1;
    }
}

} // namespace sandbox
