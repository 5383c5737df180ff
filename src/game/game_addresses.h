#pragma once
// Where the plug-in reaches into the game executable: ImageBase plus an image offset, for every
// row of game_entries.h. Start-up entries are variables that startup.cpp resolves once, in the
// order it fixes; at-use entries are formed from ImageBase on the spot.

#include <array>
#include <cstdint>
#include <string_view>

#include "game/game_entries.h"
#include "platform/compiler.h"

namespace veerbolt::game {

// The main module's base address; the first of the library's own static initialisers.
extern VEERBOLT_MODULE_LOCAL std::uintptr_t ImageBase;

template <class T>
T AtImageOffset(std::uintptr_t offset) {
    return reinterpret_cast<T>(ImageBase + offset);
}

// Each entry's type under its alias, and its offset as kNameOffset.
#define VEERBOLT_ENTRY_TYPE(Name, offset, TypeName, ...)                                           \
    using TypeName = __VA_ARGS__;                                                                  \
    inline constexpr std::uintptr_t k##Name##Offset = offset;
VEERBOLT_GAME_ENTRIES(VEERBOLT_ENTRY_TYPE, VEERBOLT_ENTRY_TYPE)
#undef VEERBOLT_ENTRY_TYPE

// Start-up entries: one variable each.
#define VEERBOLT_START_UP_DECLARATION(Name, offset, TypeName, ...)                                 \
    extern VEERBOLT_MODULE_LOCAL TypeName Name;
#define VEERBOLT_NO_DECLARATION(Name, offset, TypeName, ...)
VEERBOLT_GAME_ENTRIES(VEERBOLT_START_UP_DECLARATION, VEERBOLT_NO_DECLARATION)
#undef VEERBOLT_START_UP_DECLARATION

// At-use entries. These have no variable, as the plug-in has had from the start: each use adds
// the offset to ImageBase there and then (AttachShotSinks forms AttachSink anew for each of its
// two calls), so the address always follows ImageBase and nothing needs resolving before use.
#define VEERBOLT_AT_USE_ACCESSOR(Name, offset, TypeName, ...)                                      \
    inline TypeName Name() {                                                                       \
        return AtImageOffset<TypeName>(k##Name##Offset);                                           \
    }
VEERBOLT_GAME_ENTRIES(VEERBOLT_NO_DECLARATION, VEERBOLT_AT_USE_ACCESSOR)
#undef VEERBOLT_AT_USE_ACCESSOR
#undef VEERBOLT_NO_DECLARATION

// How an entry is resolved.
enum class EntryKind { kStartUp, kAtUse };

struct GameEntry {
    std::string_view name;
    std::uintptr_t offset;
    EntryKind kind;
};

// Every entry in table order, for comparison with other tables of the game.
#define VEERBOLT_START_UP_ROW(Name, offset, ...) GameEntry{#Name, offset, EntryKind::kStartUp},
#define VEERBOLT_AT_USE_ROW(Name, offset, ...) GameEntry{#Name, offset, EntryKind::kAtUse},
inline constexpr std::array kGameEntries = {
    VEERBOLT_GAME_ENTRIES(VEERBOLT_START_UP_ROW, VEERBOLT_AT_USE_ROW)};
#undef VEERBOLT_START_UP_ROW
#undef VEERBOLT_AT_USE_ROW

} // namespace veerbolt::game
