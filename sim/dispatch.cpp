// Driving the game as the game does: raw slot calls of the projectile, sink and input handler
// tables, and the clock that steps the world.

#include <algorithm>
#include <cmath>

#include "sim/body_contact.h"
#include "sim/game_internal.h"
#include "sim/vector_math.h"

namespace sim {

using namespace layout;

namespace {

using SlotUpdateFn = std::uint64_t (*)(void* object, std::uint64_t value);
using HandleEventFn = std::uint32_t (*)(void* sink, const void* event, void* source);
using ControlFn = std::uint64_t (*)(void* handler, void* event);

template <class Fn>
Fn RawSlot(const void* object, std::size_t slot) {
    auto* const* table = Get<void* const*>(object, 0);
    return reinterpret_cast<Fn>(table[slot]);
}

void Dispatch(Game::Impl& game, const std::vector<void*>& sinks, const void* event,
              std::size_t sourceOffset) {
    void* source = static_cast<std::byte*>(game.eventSources) + sourceOffset;
    game.lastSinkResults.clear();
    // A sink may attach more while handling: those wait for the next event. Indexing instead of
    // a copy keeps a dispatch free of allocations, as the benchmarks and the allocation test need.
    const std::size_t attached = sinks.size();
    for (std::size_t i = 0; i < attached; ++i) {
        void* sink = sinks[i];
        game.lastSinkResults.push_back(
            RawSlot<HandleEventFn>(sink, event_sink::kHandleEventSlot)(sink, event, source));
    }
}

Vec3 Direction(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Scale(v, 1.0f / length) : Vec3{};
}

// Marks no computation gives (NaNs with a payload of their own): an angle that still holds its
// mark at the hand-over was not written.
constexpr std::uint32_t kUnwrittenElevation = 0x7FA0E1E7u;
constexpr std::uint32_t kUnwrittenHeading = 0x7FA0EAD1u;

void BeginDispatch(Projectile::Impl& projectile) {
    projectile.dispatch = {};
    projectile.dispatch.active = true;
    projectile.dispatch.elevation = Get<float>(projectile.object, projectile::kElevation);
    projectile.dispatch.heading = Get<float>(projectile.object, projectile::kHeading);
    Put(projectile.object, projectile::kElevation, kUnwrittenElevation);
    Put(projectile.object, projectile::kHeading, kUnwrittenHeading);
}

// One update through the projectile's slot 134, as the game makes it: its angles set aside and
// what the plug-in consulted noted, until the hand-over. Gives the actor consulted first.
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

} // namespace

Projectile::Impl*& UpdateUnderWay() {
    thread_local Projectile::Impl* projectile = nullptr;
    return projectile;
}

void NoteConsulted(const void* reference) {
    Projectile::Impl* projectile = UpdateUnderWay();
    if (projectile == nullptr || projectile->dispatch.consulted != nullptr) {
        return;
    }
    if (const auto* actor = OwnerOf<Actor::Impl>(reference, ObjectKind::Reference)) {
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

std::uint64_t Game::UpdateResultFor(std::uint64_t value) {
    return value ^ 0x5EED00005EED0000ull;
}

std::uint64_t Game::UpdateProjectile(Projectile& projectile, std::uint64_t value) {
    return DispatchUpdate(*projectile.impl_, value, nullptr);
}

const Actor* Game::ProbeTarget() {
    Projectile::Impl& probe = *impl_->probe->impl_;
    // The same probe every time: at the origin, flying ahead.
    Put(probe.object, projectile::kPosition, Vec3{});
    Put(probe.object, projectile::kVelocity, Vec3{0.0f, 1.0f, 0.0f});
    const bool recording = impl_->recording;
    impl_->recording = false;
    const Actor* consulted = nullptr;
    DispatchUpdate(probe, 0, &consulted);
    impl_->recording = recording;
    return consulted;
}

std::uint64_t Game::CallProjectileSlot(ProjectileClass table, void* object, std::uint64_t value) {
    const std::uintptr_t offset =
        table == ProjectileClass::Arrow ? image::kProjectileVtableA : image::kProjectileVtableB;
    auto fn = reinterpret_cast<SlotUpdateFn>(*TableSlot(offset, projectile::kUpdateSlot));
    return fn(object, value);
}

void Game::DispatchBowShotEvent(const void* event) {
    Dispatch(*impl_, impl_->bowShotSinks, event, event_sources::kBowShotSource);
}

void Game::DispatchSpellCastEvent(const void* event) {
    Dispatch(*impl_, impl_->spellCastSinks, event, event_sources::kSpellCastSource);
}

const std::vector<std::uint32_t>& Game::LastSinkResults() const {
    return impl_->lastSinkResults;
}

Projectile& Game::ShootArrow(Vec3 direction, float speed) {
    DispatchBowShotEvent(impl_->bowShotEvent);
    ProjectileDesc desc;
    desc.projectileClass = ProjectileClass::Arrow;
    desc.position = Add(Player().Position(), {0.0f, 0.0f, kLaunchHeight});
    desc.velocity = Scale(Direction(direction), speed);
    return SpawnProjectile(desc);
}

void Game::CastSpell(void* caster, std::uint32_t formId) {
    Put(impl_->spellCastEvent, spell_cast_event::kCaster, caster);
    Put(impl_->spellCastEvent, spell_cast_event::kFormId, formId);
    DispatchSpellCastEvent(impl_->spellCastEvent);
}

Projectile& Game::CastSpellMissile(Actor& caster, std::uint32_t formId, Vec3 direction,
                                   float speed) {
    CastSpell(caster.Reference(), formId);
    ProjectileDesc desc;
    desc.projectileClass = ProjectileClass::Missile;
    desc.position = Add(caster.Position(), {0.0f, 0.0f, kLaunchHeight});
    desc.velocity = Scale(Direction(direction), speed);
    Projectile& missile = SpawnProjectile(desc);
    missile.impl_->shooter = &caster;
    return missile;
}

std::uint64_t Game::SendControl(float pressValue, float holdTime) {
    Put(impl_->controlEvent, control_event::kPressValue, pressValue);
    Put(impl_->controlEvent, control_event::kHoldTime, holdTime);
    void* handler = impl_->inputHandler;
    return RawSlot<ControlFn>(handler, toggle_handler::kHandleSlot)(handler, impl_->controlEvent);
}

void* Game::ToggleHandlerObject() const {
    return impl_->inputHandler;
}
void* Game::LastControlEvent() const {
    return impl_->controlEvent;
}

void Game::Step() {
    Impl& game = *impl_;
    ++game.frame;
    game.stepUpdates.clear();
    game.stepping = true;
    const auto dt = static_cast<float>(game.timeStep);
    for (const std::size_t walker : game.walkers) {
        Actor* actor = game.actors[walker];
        const Vec3 velocity = actor->Velocity();
        const Vec3 next = Add(actor->Position(), Scale(velocity, dt));
        if (IsFinite(next)) {
            actor->SetPosition(next); // an actor that would walk past the largest float stops
        }
    }
    for (Projectile* projectile : game.projectiles) {
        if (projectile->State() == ProjectileState::Flying) {
            UpdateProjectile(*projectile, game.frame);
        }
    }
    game.stepping = false;
    game.time += game.timeStep;
}

const std::vector<Game::StepUpdate>& Game::LastStepUpdates() const {
    return impl_->stepUpdates;
}

void Game::SetKeepTracks(bool on) {
    impl_->keepTracks = on;
}

void Game::Run(double seconds) {
    const double end = impl_->time + seconds - impl_->timeStep * 0.5;
    while (impl_->time < end &&
           std::any_of(impl_->projectiles.begin(), impl_->projectiles.end(),
                       [](const Projectile* p) { return p->State() == ProjectileState::Flying; })) {
        Step();
    }
}

double Game::Time() const {
    return impl_->time;
}
double Game::TimeStep() const {
    return impl_->timeStep;
}
void Game::SetTimeStep(double seconds) {
    impl_->timeStep = seconds;
}
std::uint64_t Game::Frame() const {
    return impl_->frame;
}
void Game::SetPhysics(bool on) {
    impl_->physics = on;
}

} // namespace sim
