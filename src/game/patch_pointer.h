#pragma once

namespace veerbolt::game {

// Stores `value` into the 8-byte code pointer at `slot` inside the game's image, lifting the
// page protection for the store and restoring it after. When the protection can't be lifted the
// slot is left alone and one log line names it.
void PatchPointer(void** slot, void* value);

} // namespace veerbolt::game
