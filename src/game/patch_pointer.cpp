#include "game/patch_pointer.h"

#include <cstdint>

#include "log/debug_log.h"
#include "platform/platform.h"

namespace veerbolt::game {

void PatchPointer(void** slot, void* value) {
    std::uint32_t oldProtection = 0;
    if (!platform::ChangeProtection(slot, sizeof(void*), platform::kPageExecuteReadWrite,
                                    &oldProtection)) {
        LogMessage("Could not unprotect slot %p (lasterr = %08X); it was left unchanged", slot,
                   platform::LastError());
        return;
    }
    // One 8-byte store: a game thread calling through the slot sees the old or the new pointer.
    *static_cast<void* volatile*>(slot) = value;
    platform::ChangeProtection(slot, sizeof(void*), oldProtection, &oldProtection);
}

} // namespace veerbolt::game
