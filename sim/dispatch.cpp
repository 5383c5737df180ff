#include "sim/dispatch.h"

#include "sim/game_layout.h"
#include "sim/game_objects.h"

namespace sim {

using namespace layout;

namespace {

using SlotUpdateFn = std::uint64_t (*)(void* object, std::uint64_t value);
using HandleEventFn = std::uint32_t (*)(void* sink, const void* event, void* source);
using ControlFn = std::uint64_t (*)(void* handler, void* event, void* controlData);

template <class Fn>
Fn RawSlot(const void* object, std::size_t slot) {
    auto* const* table = Get<void* const*>(object, 0);
    return reinterpret_cast<Fn>(table[slot]);
}

// Marks no computation gives (NaNs with a payload of their own): an angle that still holds its
// mark at the hand-over was not written.
constexpr std::uint32_t kUnwrittenElevation = 0x7FA0E1E7u;
constexpr std::uint32_t kUnwrittenHeading = 0x7FA0EAD1u;

// The projectile whose update the game is dispatching on this thread, or null. Other threads may
// drive other parts of the game at the same time.
Projectile::Impl*& UpdateUnderWay() {
    thread_local Projectile::Impl* projectile = nullptr;
    return projectile;
}

void BeginDispatch(Projectile::Impl& projectile) {
    projectile.dispatch = {};
    projectile.dispatch.active = true;
    projectile.dispatch.elevation = Get<float>(projectile.object, projectile::kElevation);
    projectile.dispatch.heading = Get<float>(projectile.object, projectile::kHeading);
    Put(projectile.object, projectile::kElevation, kUnwrittenElevation);
    Put(projectile.object, projectile::kHeading, kUnwrittenHeading);
}

} // namespace

void EventSinks::Reset(void* holder) {
    holder_ = holder;
    spellCastSinks_.clear();
    bowShotSinks_.clear();
    lastResults_.clear();
}

void EventSinks::Attach(void* source, void* sink) {
    auto* holder = static_cast<std::byte*>(holder_);
    if (source == holder + event_sources::kSpellCastSource) {
        spellCastSinks_.push_back(sink);
    } else if (source == holder + event_sources::kBowShotSource) {
        bowShotSinks_.push_back(sink);
    }
}

void EventSinks::DeliverBowShot(const void* event) {
    Deliver(bowShotSinks_, event, event_sources::kBowShotSource);
}

void EventSinks::DeliverSpellCast(const void* event) {
    Deliver(spellCastSinks_, event, event_sources::kSpellCastSource);
}

void EventSinks::Deliver(const std::vector<void*>& sinks, const void* event,
                         std::size_t sourceOffset) {
    void* source = static_cast<std::byte*>(holder_) + sourceOffset;
    lastResults_.clear();
    // A sink may attach more while handling: those wait for the next event. Indexing instead of
    // a copy keeps a dispatch free of allocations, as the benchmarks and the allocation test need.
    const std::size_t attached = sinks.size();
    for (std::size_t i = 0; i < attached; ++i) {
        void* sink = sinks[i];
        lastResults_.push_back(
            RawSlot<HandleEventFn>(sink, event_sink::kHandleEventSlot)(sink, event, source));
    }
}

std::uint64_t DispatchUpdate(Projectile::Impl& projectile, std::uint64_t value,
                             const Actor** consulted) {
    BeginDispatch(projectile);
    UpdateUnderWay() = &projectile;
    void* object = projectile.object;
    const std::uint64_t result =
        RawSlot<SlotUpdateFn>(object, projectile::kUpdateSlot)(object, value);
    UpdateUnderWay() = nullptr;
    HandOver(projectile); // a plug-in that never handed over leaves nothing set aside either
    if (consulted != nullptr) {
        *consulted = projectile.dispatch.consulted;
    }
    projectile.dispatch = {}; // a later update through a raw slot call notes nothing
    return result;
}

std::uint64_t DispatchControl(void* handler, void* event, void* controlData) {
    return RawSlot<ControlFn>(handler, toggle_handler::kHandleSlot)(handler, event, controlData);
}

void NoteConsulted(const void* reference) {
    Projectile::Impl* projectile = UpdateUnderWay();
    if (projectile == nullptr || projectile->dispatch.consulted != nullptr) {
        return;
    }
    if (const auto* actor = OwnerOf<Actor::Impl>(reference, ObjectType::Reference)) {
        projectile->dispatch.consulted = actor->self;
    }
}

void HandOver(Projectile::Impl& projectile) {
    if (!projectile.dispatch.active) {
        return;
    }
    projectile.dispatch.active = false;
    projectile.dispatch.steered =
        Get<std::uint32_t>(projectile.object, projectile::kElevation) != kUnwrittenElevation ||
        Get<std::uint32_t>(projectile.object, projectile::kHeading) != kUnwrittenHeading;
    if (!projectile.dispatch.steered) {
        Put(projectile.object, projectile::kElevation, projectile.dispatch.elevation);
        Put(projectile.object, projectile::kHeading, projectile.dispatch.heading);
    }
}

} // namespace sim
