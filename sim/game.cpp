// The game as a whole: the one instance per process, made of its parts (the image, the world, the
// physics, the event sinks and the record of calls), each of which sees only the others it uses.
// The game's functions reach them through the parts bound to them here.

#include <algorithm>
#include <cmath>

#include "sim/call_records.h"
#include "sim/dispatch.h"
#include "sim/game_functions.h"
#include "sim/game_layout.h"
#include "sim/game_objects.h"
#include "sim/image.h"
#include "sim/image_symbols.h"
#include "sim/physics.h"
#include "sim/vector_math.h"
#include "sim/world.h"

namespace sim {

using namespace layout;

namespace {

using SlotUpdateFn = std::uint64_t (*)(void* object, std::uint64_t value);

// Scales v to unit length: (3, 4, 0) gives (0.6, 0.8, 0); a zero vector gives zero, so a shot with
// no direction starts at rest.
Vec3 Direction(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Scale(v, 1.0f / length) : Vec3{};
}

} // namespace

// Members are built in declaration order, each from those above it: the world from the image, the
// physics from the world's actors, the function parts from records, world, sinks, physics and
// image; reordering would hand a part one not yet built.
struct Game::Impl {
    Image image;
    World world{image, &ReferenceSlotHandler, &NodeSlotHandler};
    Physics physics{world.Actors()};
    EventSinks sinks;
    CallRecords records;
    GameFunctionParts functionParts{records, world.Handles(), world.Spells(),
                                    sinks,   physics,         image};
};

// The one game of the process, built on first use and destroyed at exit.
Game& Game::Instance() {
    static Game game;
    return game;
}

// Binding comes before the first Reset, so the handlers that Reset builds into the image already
// reach these parts.
Game::Game() : impl_(std::make_unique<Impl>()) {
    BindGameFunctions(impl_->functionParts);
    Reset();
}

// The world's destructor ends the actors' records, whose memory its arena frees.
Game::~Game() = default;

// Records and physics are cleared first; the image is rebuilt before the world is reset, and the
// sinks take the event-source holder from the freshly reset world.
void Game::Reset() {
    Impl& game = *impl_;
    game.records.Reset();
    game.physics.Reset();
    game.image.Build(GameFunctionHandlers());
    game.world.Reset();
    game.sinks.Reset(game.world.EventSources());
}

// ----- The image ------------------------------------------------------------------------------

std::uintptr_t Game::ImageBase() const {
    return impl_->image.Base();
}
std::size_t Game::ImageSize() const {
    return impl_->image.Size();
}
void** Game::TableSlot(std::uintptr_t tableOffset, std::size_t slot) const {
    return impl_->image.Slot(tableOffset, slot);
}

// What a slot holds when the image is built: in the toggle handler's table only the handle slot
// has its replaced handler; in any other table the update slot has the projectile's replaced
// handler, the scene-node slot its own, and every other slot the unexpected-slot handler.
void* Game::OriginalSlotValue(std::uintptr_t tableOffset, std::size_t slot) const {
    const ImageHandlers handlers = GameFunctionHandlers();
    if (tableOffset == image::kToggleHandlerVtable) {
        return slot == toggle_handler::kHandleSlot ? handlers.replacedToggleSlot
                                                   : handlers.unexpectedSlot;
    }
    if (slot == projectile::kUpdateSlot) {
        return handlers.replacedProjectileSlot;
    }
    return slot == reference::kGetSceneNodeSlot ? handlers.projectileSceneNode
                                                : handlers.unexpectedSlot;
}

std::uint32_t Game::Protection(const void* address) const {
    return QueryImageProtection(address);
}
std::vector<std::byte> Game::SnapshotData() const {
    return impl_->image.Snapshot();
}

// ----- The world ------------------------------------------------------------------------------

Actor& Game::Player() {
    // The first actor added, which the roster keeps first; needs at least one actor.
    return *impl_->world.Actors().All().front();
}
Actor& Game::AddActor(const ActorDesc& desc) {
    return impl_->world.AddActor(desc);
}
const std::vector<Actor*>& Game::Actors() const {
    return impl_->world.Actors().All();
}
// Read from game memory at the reference, where SetPosition writes it, not from an actor record.
Vec3 Game::ReferencePosition(const void* reference) const {
    return Get<Vec3>(reference, reference::kPosition);
}
// Null for a reference that no actor record owns.
const Actor* Game::ActorOfReference(const void* reference) const {
    const auto* actor = OwnerOf<Actor::Impl>(reference, ObjectType::Reference);
    return actor != nullptr ? actor->self : nullptr;
}
void Game::SetActorListHandles(std::vector<std::uint32_t> handles) {
    impl_->world.SetActorListHandles(std::move(handles));
}
const std::vector<std::uint32_t>& Game::ActorListHandles() const {
    return impl_->world.ActorListHandles();
}
void Game::SetSkippedHandle(std::uint32_t handle) {
    impl_->world.SetSkippedHandle(handle);
}
std::uint32_t Game::RegisterHandle(void* reference) {
    return impl_->world.Handles().Add(reference);
}
Projectile& Game::SpawnProjectile(const ProjectileDesc& desc) {
    return impl_->world.Spawn(desc);
}
const std::vector<Projectile*>& Game::Projectiles() const {
    return impl_->world.Projectiles();
}
void Game::ReleaseSpentProjectiles() {
    impl_->world.ReleaseSpentProjectiles();
}
void Game::AddSpell(const SpellDesc& desc) {
    impl_->world.AddSpell(desc);
}

// ----- Dispatch as the game does it -----------------------------------------------------------

std::uint64_t Game::UpdateResultFor(std::uint64_t value) {
    // An XOR with one fixed mask, so applying it twice gives back the value.
    return value ^ 0x5EED00005EED0000ull;
}

// Goes through the full dispatch: angles set aside, consulted actor noted, then handed over.
std::uint64_t Game::UpdateProjectile(Projectile& projectile, std::uint64_t value) {
    return DispatchUpdate(RecordOf(projectile), value);
}

// Calls the table's update slot directly, with none of DispatchUpdate's bookkeeping: no angles set
// aside, no hand-over, and no update under way for NoteConsulted to credit.
std::uint64_t Game::CallProjectileSlot(ProjectileClass table, void* object, std::uint64_t value) {
    const std::uintptr_t offset =
        table == ProjectileClass::Arrow ? image::kProjectileVtableA : image::kProjectileVtableB;
    auto fn = reinterpret_cast<SlotUpdateFn>(*TableSlot(offset, projectile::kUpdateSlot));
    return fn(object, value);
}

const Actor* Game::ProbeTarget() {
    Projectile::Impl& probe = impl_->world.Probe();
    // The same probe every time: at the origin, flying ahead.
    Put(probe.object, projectile::kPosition, Vec3{});
    Put(probe.object, projectile::kVelocity, Vec3{0.0f, 1.0f, 0.0f});
    CallRecords& records = impl_->records;
    const bool recording = records.Recording();
    // Recording is off for the probe so its calls and notifications stay out of the records, and
    // the caller's setting comes back after; the result is the first actor the plug-in consulted,
    // or null.
    records.SetRecording(false);
    const Actor* consulted = nullptr;
    DispatchUpdate(probe, 0, &consulted);
    records.SetRecording(recording);
    return consulted;
}

void Game::DispatchBowShotEvent(const void* event) {
    impl_->sinks.DeliverBowShot(event);
}
void Game::DispatchSpellCastEvent(const void* event) {
    impl_->sinks.DeliverSpellCast(event);
}
const std::vector<std::uint32_t>& Game::LastSinkResults() const {
    return impl_->sinks.LastResults();
}

Projectile& Game::ShootArrow(Vec3 direction, float speed) {
    // The bow-shot event reaches the sinks before the arrow exists; the arrow starts kLaunchHeight
    // above the player with its direction scaled to speed: direction (0, 2, 0) at 3000 gives
    // velocity (0, 3000, 0).
    DispatchBowShotEvent(impl_->world.BowShotEvent());
    ProjectileDesc desc;
    desc.projectileClass = ProjectileClass::Arrow;
    desc.position = Add(Player().Position(), {0.0f, 0.0f, kLaunchHeight});
    desc.velocity = Scale(Direction(direction), speed);
    return SpawnProjectile(desc);
}

void Game::CastSpell(void* caster, std::uint32_t formId) {
    // The world keeps one spell-cast event, overwritten with caster and form id on each cast.
    void* event = impl_->world.SpellCastEvent();
    Put(event, spell_cast_event::kCaster, caster);
    Put(event, spell_cast_event::kFormId, formId);
    DispatchSpellCastEvent(event);
}

Projectile& Game::CastSpellMissile(Actor& caster, std::uint32_t formId, Vec3 direction,
                                   float speed) {
    CastSpell(caster.Reference(), formId);
    ProjectileDesc desc;
    desc.projectileClass = ProjectileClass::Missile;
    desc.position = Add(caster.Position(), {0.0f, 0.0f, kLaunchHeight});
    desc.velocity = Scale(Direction(direction), speed);
    // Unlike ShootArrow, which spawns without an owner, the missile is spawned with its caster.
    return impl_->world.Spawn(desc, &caster);
}

std::uint64_t Game::SendControl(float pressValue, float holdTime) {
    // The one control event is reused: press value and hold time are overwritten, and it stays
    // readable through LastControlEvent afterwards.
    void* event = impl_->world.ControlEvent();
    Put(event, control_event::kPressValue, pressValue);
    Put(event, control_event::kHoldTime, holdTime);
    return DispatchControl(impl_->world.InputHandler(), event, impl_->world.ControlData());
}
void* Game::ToggleHandlerObject() const {
    return impl_->world.InputHandler();
}
void* Game::ToggleControlData() const {
    return impl_->world.ControlData();
}
void* Game::LastControlEvent() const {
    return impl_->world.ControlEvent();
}

// ----- The clock ------------------------------------------------------------------------------

void Game::Step() {
    Impl& game = *impl_;
    // The frame number from BeginStep is the value each update of this step receives; only
    // projectiles still flying are updated, and EndStep runs once all have been.
    const std::uint64_t frame = game.physics.BeginStep();
    for (Projectile* projectile : game.world.Projectiles()) {
        if (projectile->State() == ProjectileState::Flying) {
            UpdateProjectile(*projectile, frame);
        }
    }
    game.physics.EndStep();
}

const std::vector<Game::StepUpdate>& Game::LastStepUpdates() const {
    return impl_->physics.StepUpdates();
}
void Game::SetKeepTracks(bool on) {
    impl_->physics.SetKeepTracks(on);
}

void Game::Run(double seconds) {
    const Physics& physics = impl_->physics;
    const std::vector<Projectile*>& projectiles = impl_->world.Projectiles();
    // The end is pulled back half a step so rounding in the accumulated time cannot add a step: if
    // each step advances the time by the step length, one second at 1/60 runs 60 steps, not 61.
    // The run also stops as soon as no projectile is flying.
    const double end = physics.Time() + seconds - physics.TimeStep() * 0.5;
    while (physics.Time() < end &&
           std::any_of(projectiles.begin(), projectiles.end(),
                       [](const Projectile* p) { return p->State() == ProjectileState::Flying; })) {
        Step();
    }
}

double Game::Time() const {
    return impl_->physics.Time();
}
double Game::TimeStep() const {
    return impl_->physics.TimeStep();
}
void Game::SetTimeStep(double seconds) {
    impl_->physics.SetTimeStep(seconds);
}
std::uint64_t Game::Frame() const {
    return impl_->physics.Frame();
}
void Game::SetPhysics(bool on) {
    impl_->physics.SetOn(on);
}

// ----- What the game saw ----------------------------------------------------------------------

const std::vector<GameCall>& Game::Calls() const {
    return impl_->records.Calls();
}
std::vector<GameCall> Game::CallsOf(GameFn fn) const {
    return impl_->records.CallsOf(fn);
}
void Game::ClearCalls() {
    impl_->records.ClearCalls();
}
void Game::SetCallObserver(CallObserver* observer) {
    impl_->records.SetObserver(observer);
}
void Game::SetRecording(bool on) {
    impl_->records.SetRecording(on);
}
const std::vector<std::string>& Game::Notifications() const {
    return impl_->records.Notifications();
}
void Game::ClearNotifications() {
    impl_->records.ClearNotifications();
}
std::size_t Game::AttachedSpellCastSinks() const {
    return impl_->sinks.SpellCastSinks();
}
std::size_t Game::AttachedBowShotSinks() const {
    return impl_->sinks.BowShotSinks();
}
void* Game::EventSourceHolder() const {
    return impl_->sinks.Holder();
}

} // namespace sim
