#pragma once
// Driving the plug-in as the game does, through raw virtual slots only: an update through slot 134
// of the projectile's table, an event through slot 1 of each attached sink's table, a control
// event through slot 4 of the input handler's table; and what the game notes about the update
// under way.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/game.h"

namespace sim {

// The sinks that the plug-in attached to the two sources in the event-source holder, and the
// events delivered to them.
class EventSinks {
public:
    // A holder with nothing attached.
    void Reset(void* holder);
    void* Holder() const { return holder_; }
    // What AttachSink does: the sink joins its source's sinks; a source elsewhere takes none.
    void Attach(void* source, void* sink);
    std::size_t SpellCastSinks() const { return spellCastSinks_.size(); }
    std::size_t BowShotSinks() const { return bowShotSinks_.size(); }

    void DeliverBowShot(const void* event);
    void DeliverSpellCast(const void* event);
    // What each sink's HandleEvent returned during the last delivery, in attach order.
    const std::vector<std::uint32_t>& LastResults() const { return lastResults_; }

private:
    void Deliver(const std::vector<void*>& sinks, const void* event, std::size_t sourceOffset);

    void* holder_ = nullptr;
    std::vector<void*> spellCastSinks_;
    std::vector<void*> bowShotSinks_;
    std::vector<std::uint32_t> lastResults_;
};

// One update through the projectile's slot 134, as the game makes it: its angles set aside and
// what the plug-in consulted noted, until the hand-over. Gives what the slot returned, and in
// `consulted`, if given, the actor the plug-in consulted first.
std::uint64_t DispatchUpdate(Projectile::Impl& projectile, std::uint64_t value,
                             const Actor** consulted = nullptr);

// A control event through slot 4 of the input handler's table.
std::uint64_t DispatchControl(void* handler, void* event, void* controlData);

// Notes that the plug-in consulted `reference` in the update under way on this thread, if any.
void NoteConsulted(const void* reference);

// The plug-in hands an update under way over to the game's: whether it steered shows now, and the
// angles set aside come back when it did not.
void HandOver(Projectile::Impl& projectile);

} // namespace sim
