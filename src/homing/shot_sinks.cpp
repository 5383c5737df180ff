#include "homing/shot_sinks.h"

#include <cstddef>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "homing/shared_state.h"
#include "homing/target_selection.h"

namespace veerbolt {

namespace {

// Whether the spell behind a cast event is one that homes. Each check may end it.
bool IsHomingSpellCast(const TESSpellCastEvent* event) {
    namespace cast_event = game::spell_cast_event;
    if (event == nullptr) {
        return false;
    }
    if (cast_event::Caster::Read(event) != *game::PlayerPointer) {
        return false;
    }
    // The cast yields null for a null form, so the lookup's result goes in untested.
    void* form = game::LookupFormById(cast_event::FormId::Read(event));
    void* spell = game::RuntimeDynamicCast(form, 0, game::CastFromTypeDescriptor(),
                                           game::CastToTypeDescriptor(), 0);
    if (spell == nullptr) {
        return false;
    }
    void* firstLink = game::spell::FirstLink::Read(spell);
    if (firstLink == nullptr) {
        return false;
    }
    void* secondLink = game::spell_first_link::SecondLink::Read(firstLink);
    if (secondLink == nullptr) {
        return false;
    }
    if (game::spell_second_link::RequiredByte::Read(secondLink) !=
        game::spell_second_link::kRequiredValue) {
        return false;
    }
    return game::spell_first_link::RequiredField::Read(firstLink) != 0;
}

void* EventSource(void* holder, std::size_t offset) {
    return static_cast<std::byte*>(holder) + offset;
}

} // namespace

// Both sinks answer 0 on every path: a declined event looks like a handled one to the game.
std::uint32_t PlayerBowShotEventHandler::HandleEvent(const TESPlayerBowShotEvent*, void*) {
    if (HomingDisabled.load(std::memory_order_relaxed)) {
        return 0;
    }
    CurrentTarget.store(SelectTarget(), std::memory_order_relaxed);
    return 0;
}

std::uint32_t OnSpellCastEventHandler::HandleEvent(const TESSpellCastEvent* event, void*) {
    if (HomingDisabled.load(std::memory_order_relaxed) || !IsHomingSpellCast(event)) {
        return 0;
    }
    CurrentTarget.store(SelectTarget(), std::memory_order_relaxed);
    return 0;
}

void AttachShotSinks() {
    void* holder = game::GetEventSources();
    game::AttachSink()(EventSource(holder, game::event_sources::kSpellCastSource), &SpellCastSink);
    holder = game::GetEventSources();
    game::AttachSink()(EventSource(holder, game::event_sources::kBowShotSource), &BowShotSink);
}

} // namespace veerbolt
