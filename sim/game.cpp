#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "sim/body_contact.h"
#include "sim/game_internal.h"

namespace sim {

using namespace layout;

namespace {

Vec3 Add(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 Scale(Vec3 a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

void* TableAddress(void* const* table) {
    return const_cast<void**>(table);
}

} // namespace

ObjectHeader* HeaderOf(const void* object) {
    if (object == nullptr) {
        return nullptr;
    }
    auto* header = reinterpret_cast<ObjectHeader*>(
        const_cast<std::byte*>(static_cast<const std::byte*>(object)) - sizeof(ObjectHeader));
    return header->magic == kObjectMagic ? header : nullptr;
}

// ----- Game::Impl -------------------------------------------------------------------------

void* Game::Impl::NewObject(std::size_t size, ObjectKind kind, void* owner, void* const* table) {
    auto block = std::make_unique<std::byte[]>(sizeof(ObjectHeader) + size); // zeroed
    auto* header = reinterpret_cast<ObjectHeader*>(block.get());
    *header = {kObjectMagic, kind, owner};
    void* object = block.get() + sizeof(ObjectHeader);
    if (table != nullptr) {
        Put<void*>(object, 0, TableAddress(table));
    }
    blocks.push_back(std::move(block));
    return object;
}

SceneNodeRecord* Game::Impl::NewNode(const std::string& name, Vec3 position) {
    auto record = std::make_unique<SceneNodeRecord>();
    record->name = name;
    record->object = NewObject(node::kSize, ObjectKind::SceneNode, record.get(), nodeTable);
    std::memcpy(static_cast<std::byte*>(record->object) + node::kRotation, kIdentity,
                sizeof kIdentity);
    Put(record->object, node::kWorldPosition, position);
    nodes.push_back(std::move(record));
    return nodes.back().get();
}

void Game::Impl::Record(GameFn fn, std::uint64_t a0, std::uint64_t a1, std::uint64_t a2,
                        std::uint64_t a3, std::uint64_t a4) {
    if (recording) {
        calls.push_back({fn, {a0, a1, a2, a3, a4}});
    }
}

void Game::Impl::Clear() {
    projectiles.clear();
    projectileStore.clear();
    actors.clear();
    actorStore.clear();
    spells.clear();
    handles.clear();
    listHandles.clear();
    spellCastSinks.clear();
    bowShotSinks.clear();
    lastSinkResults.clear();
    calls.clear();
    notifications.clear();
    nodes.clear();
    blocks.clear();
    nextHandle = 0x00100001;
    time = 0.0;
    frame = 0;
    recording = true;
    physics = true;
}

// ----- Actor ------------------------------------------------------------------------------

Actor::Actor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->self = this;
}
Actor::~Actor() = default;
const std::string& Actor::Name() const {
    return impl_->desc.name;
}
void* Actor::Reference() const {
    return impl_->reference;
}
std::uint32_t Actor::Handle() const {
    return impl_->handle;
}
Vec3 Actor::Position() const {
    return impl_->position;
}
Vec3 Actor::Velocity() const {
    return impl_->desc.velocity;
}
void Actor::SetVelocity(Vec3 velocity) {
    impl_->desc.velocity = velocity;
}
ActorDesc& Actor::Desc() {
    return impl_->desc;
}
const ActorDesc& Actor::Desc() const {
    return impl_->desc;
}
void* Actor::SceneNode() const {
    return impl_->root != nullptr ? impl_->root->object : nullptr;
}
void* Actor::AimNode() const {
    return impl_->aimNode != nullptr ? impl_->aimNode->object : nullptr;
}

Vec3 Actor::AimPoint() const {
    return Add(impl_->position, {0.0f, 0.0f, impl_->desc.aimNodeHeight});
}

void Actor::SetPosition(Vec3 position) {
    impl_->position = position;
    Put(impl_->reference, reference::kPosition, position);
    if (impl_->root != nullptr) {
        Put(impl_->root->object, node::kWorldPosition, position);
        for (SceneNodeRecord* child : impl_->root->children) {
            Put(child->object, node::kWorldPosition, position);
        }
    }
    if (impl_->aimNode != nullptr) {
        Put(impl_->aimNode->object, node::kWorldPosition, AimPoint());
    }
}

void Actor::SetTypeCode(std::uint8_t typeCode) {
    impl_->desc.typeCode = typeCode;
    Put(impl_->reference, reference::kTypeCode, typeCode);
}

void Actor::SetExclusionFlag(bool set) {
    impl_->desc.exclusionFlag = set;
    Put<std::uint32_t>(impl_->reference, reference::kFlags, set ? reference::kExclusionFlag : 0u);
}

// ----- Projectile -------------------------------------------------------------------------

Projectile::Projectile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    impl_->self = this;
}
Projectile::~Projectile() = default;
int Projectile::Id() const {
    return impl_->id;
}
void* Projectile::Object() const {
    return impl_->object;
}
void* Projectile::SceneNode() const {
    return impl_->node != nullptr ? impl_->node->object : nullptr;
}
ProjectileClass Projectile::Class() const {
    return impl_->projectileClass;
}
Vec3 Projectile::Position() const {
    return Get<Vec3>(impl_->object, projectile::kPosition);
}
Vec3 Projectile::Velocity() const {
    return Get<Vec3>(impl_->object, projectile::kVelocity);
}
void Projectile::SetVelocity(Vec3 velocity) {
    Put(impl_->object, projectile::kVelocity, velocity);
}
float Projectile::Elevation() const {
    return Get<float>(impl_->object, projectile::kElevation);
}
float Projectile::Heading() const {
    return Get<float>(impl_->object, projectile::kHeading);
}
std::uint32_t Projectile::Kind() const {
    return Get<std::uint32_t>(impl_->object, projectile::kKind);
}
ProjectileState Projectile::State() const {
    return impl_->state;
}
const Actor* Projectile::HitActor() const {
    return impl_->hitActor;
}
double Projectile::HitTime() const {
    return impl_->hitTime;
}
int Projectile::Updates() const {
    return impl_->updates;
}
const std::vector<UpdateRecord>& Projectile::Track() const {
    return impl_->track;
}

std::array<float, 9> Projectile::Matrix() const {
    std::array<float, 9> matrix{};
    if (impl_->node == nullptr) {
        std::copy(std::begin(kIdentity), std::end(kIdentity), matrix.begin());
    } else {
        std::memcpy(matrix.data(), static_cast<std::byte*>(impl_->node->object) + node::kRotation,
                    sizeof(float) * 9);
    }
    return matrix;
}

// ----- Physics ----------------------------------------------------------------------------

void AdvanceProjectile(Game::Impl& game, Projectile::Impl& projectile) {
    if (projectile.state != ProjectileState::Flying) {
        return;
    }
    const auto dt = static_cast<float>(game.timeStep);
    const Vec3 from = Get<Vec3>(projectile.object, projectile::kPosition);
    Vec3 velocity = Get<Vec3>(projectile.object, projectile::kVelocity);
    const bool steered =
        std::memcmp(&velocity, &projectile.velocityBeforeDispatch, sizeof velocity) != 0;
    Vec3 to = Add(from, Scale(velocity, dt));
    if (projectile.projectileClass == ProjectileClass::Arrow) {
        velocity.z -= Game::kGravity * dt;
    }
    ++projectile.updates;
    if (!IsFinite(to) || !IsFinite(velocity)) {
        // Past the largest float: the projectile is gone where it last was.
        to = IsFinite(from) ? from : Vec3{};
        velocity = {};
        projectile.state = ProjectileState::Expired;
    }

    const Actor* hit = nullptr;
    float hitAt = 2.0f;
    for (const Actor* actor : game.actors) {
        if (actor == game.actors.front() || actor == projectile.shooter) {
            continue; // shots start inside their shooter, and near the player
        }
        const float t = BodyContact(*actor, from, to);
        if (t >= 0.0f && t < hitAt) {
            hit = actor;
            hitAt = t;
        }
    }
    if (hit != nullptr) {
        to = Add(from, Scale({to.x - from.x, to.y - from.y, to.z - from.z}, hitAt));
        projectile.state = ProjectileState::Hit;
        projectile.hitActor = hit;
        projectile.hitTime = game.time + hitAt * game.timeStep;
    } else if (projectile.state == ProjectileState::Flying &&
               projectile.updates * game.timeStep >= projectile.lifetime) {
        projectile.state = ProjectileState::Expired;
    }
    Put(projectile.object, projectile::kPosition, to);
    Put(projectile.object, projectile::kVelocity, velocity);
    if (projectile.node != nullptr) {
        Put(projectile.node->object, node::kWorldPosition, to);
    }
    projectile.track.push_back({game.time, to, velocity, steered});
}

// ----- Game -------------------------------------------------------------------------------

Game& Game::Instance() {
    static Game game;
    return game;
}

} // namespace sim

#if !defined(_WIN32)
// The plug-in asks a POSIX process for its main module through this export; the simulated game
// answers with its image, created on the first call (which may come from static initialisation).
extern "C" __attribute__((visibility("default"))) void* SimulatedMainModule() {
    return reinterpret_cast<void*>(sim::Game::Instance().ImageBase());
}
#endif

namespace sim {

Game::Game() : impl_(std::make_unique<Impl>()) {
    for (std::size_t slot = 0; slot < kReferenceTableSlots; ++slot) {
        impl_->referenceTable[slot] = ReferenceSlotHandler(slot);
    }
    for (std::size_t slot = 0; slot < kNodeTableSlots; ++slot) {
        impl_->nodeTable[slot] = NodeSlotHandler(slot);
    }
    Reset();
}

Game::~Game() = default;

void Game::Reset() {
    Impl& game = *impl_;
    game.Clear();
    game.image.Build(GameFunctionHandlers());
    game.calls.reserve(1 << 16);

    game.actorList = game.NewObject(actor_list::kSize, ObjectKind::Plain, nullptr, nullptr);
    *game.image.At<void*>(image::kActorListSingleton) = game.actorList;
    game.eventSources = game.NewObject(event_sources::kSize, ObjectKind::Plain, nullptr, nullptr);
    game.inputHandler = game.NewObject(0x10, ObjectKind::Plain, nullptr,
                                       game.image.At<void*>(image::kToggleHandlerTable));
    game.controlEvent = game.NewObject(control_event::kSize, ObjectKind::Plain, nullptr, nullptr);
    game.bowShotEvent = game.NewObject(0x10, ObjectKind::Plain, nullptr, nullptr);
    game.spellCastEvent =
        game.NewObject(spell_cast_event::kSize, ObjectKind::Plain, nullptr, nullptr);

    ActorDesc player;
    player.name = "player";
    Actor& added = AddActor(player);
    *game.image.At<void*>(image::kPlayerPointer) = added.Reference();
    SetSkippedHandle(added.Handle());
}

std::uintptr_t Game::ImageBase() const {
    return impl_->image.Base();
}
std::size_t Game::ImageSize() const {
    return impl_->image.Size();
}
void** Game::TableSlot(std::uintptr_t tableOffset, std::size_t slot) const {
    return impl_->image.Slot(tableOffset, slot);
}

void* Game::OriginalSlotValue(std::uintptr_t tableOffset, std::size_t slot) const {
    const ImageHandlers handlers = GameFunctionHandlers();
    if (tableOffset == image::kToggleHandlerTable) {
        return slot == kToggleHandleSlot ? handlers.replacedToggleSlot : handlers.unexpectedSlot;
    }
    if (slot == kProjectileUpdateSlot) {
        return handlers.replacedProjectileSlot;
    }
    return slot == kSceneNodeSlot ? handlers.projectileSceneNode : handlers.unexpectedSlot;
}

std::uint32_t Game::Protection(const void* address) const {
    return QueryImageProtection(address);
}
std::vector<std::byte> Game::SnapshotData() const {
    return impl_->image.Snapshot();
}

Actor& Game::Player() {
    return *impl_->actors.front();
}
const std::vector<Actor*>& Game::Actors() const {
    return impl_->actors;
}

Actor& Game::AddActor(const ActorDesc& desc) {
    Impl& game = *impl_;
    auto impl = std::make_unique<Actor::Impl>();
    Actor::Impl& a = *impl;
    a.desc = desc;
    a.handle = game.nextHandle++;
    a.aimName = desc.aimNodeName;
    a.reference = game.NewObject(reference::kSize, ObjectKind::Reference, &a, game.referenceTable);

    if (desc.hasSceneNode) {
        a.root = game.NewNode(desc.name, desc.position);
        SceneNodeRecord* body = game.NewNode("Body", desc.position);
        a.root->children.push_back(body);
        if (desc.hasAimNode) {
            a.aimNode = game.NewNode(desc.aimNodeName, desc.position);
            body->children.push_back(a.aimNode);
        }
    }
    if (!desc.nullFirstLink) {
        a.firstLink = game.NewObject(aim_link::kFirstSize, ObjectKind::Plain, nullptr, nullptr);
        Put(a.reference, reference::kAimLink, a.firstLink);
        if (!desc.nullSecondLink) {
            a.secondLink =
                game.NewObject(aim_link::kSecondSize, ObjectKind::Plain, nullptr, nullptr);
            Put(a.firstLink, aim_link::kNext, a.secondLink);
            if (desc.hasAimEntry) {
                a.aimEntry =
                    game.NewObject(aim_link::kEntrySize, ObjectKind::Plain, nullptr, nullptr);
                Put(a.secondLink, aim_link::kEntry, a.aimEntry);
                Put<const char*>(a.aimEntry, aim_link::kEntryName,
                                 desc.nullNamePointer ? nullptr : a.aimName.c_str());
            }
        }
    }

    game.actorStore.push_back(std::make_unique<Actor>(std::move(impl)));
    Actor& actor = *game.actorStore.back();
    game.actors.push_back(&actor);
    actor.SetTypeCode(desc.typeCode);
    actor.SetExclusionFlag(desc.exclusionFlag);
    actor.SetPosition(desc.position);
    game.handles[a.handle] = a.reference;
    if (desc.inActorList) {
        auto handles = game.listHandles;
        handles.push_back(a.handle);
        SetActorListHandles(std::move(handles));
    }
    return actor;
}

Actor* Game::FindActor(const std::string& name) {
    for (Actor* actor : impl_->actors) {
        if (actor->Name() == name) {
            return actor;
        }
    }
    return nullptr;
}

void Game::SetActorListHandles(std::vector<std::uint32_t> handles) {
    Impl& game = *impl_;
    game.listHandles = std::move(handles);
    Put<const std::uint32_t*>(game.actorList, actor_list::kHandles, game.listHandles.data());
    Put<std::uint32_t>(game.actorList, actor_list::kCount,
                       static_cast<std::uint32_t>(game.listHandles.size()));
}

std::vector<std::uint32_t> Game::ActorListHandles() const {
    return impl_->listHandles;
}

void Game::SetSkippedHandle(std::uint32_t handle) {
    *impl_->image.At<std::uint32_t>(image::kSkippedHandle) = handle;
}

std::uint32_t Game::RegisterHandle(void* reference) {
    const std::uint32_t handle = impl_->nextHandle++;
    impl_->handles[handle] = reference;
    return handle;
}

Projectile& Game::SpawnProjectile(const ProjectileDesc& desc) {
    Impl& game = *impl_;
    auto impl = std::make_unique<Projectile::Impl>();
    Projectile::Impl& p = *impl;
    p.id = static_cast<int>(game.projectiles.size()) + 1;
    p.projectileClass = desc.projectileClass;
    p.lifetime = desc.lifetime;
    p.launchTime = game.time;
    const std::uintptr_t table = desc.projectileClass == ProjectileClass::Arrow
                                     ? image::kProjectileTableA
                                     : image::kProjectileTableB;
    p.object =
        game.NewObject(projectile::kSize, ObjectKind::Projectile, &p, game.image.At<void*>(table));
    Put(p.object, projectile::kPosition, desc.position);
    Put(p.object, projectile::kVelocity, desc.velocity);
    Put(p.object, projectile::kKind, desc.kind);
    if (desc.hasSceneNode) {
        p.node = game.NewNode("projectile", desc.position);
    }
    game.projectileStore.push_back(std::make_unique<Projectile>(std::move(impl)));
    game.projectiles.push_back(game.projectileStore.back().get());
    return *game.projectiles.back();
}

const std::vector<Projectile*>& Game::Projectiles() const {
    return impl_->projectiles;
}

void Game::AddSpell(const SpellDesc& desc) {
    Impl& game = *impl_;
    SpellRecord record;
    record.desc = desc;
    record.form = game.NewObject(spell::kSize, ObjectKind::Plain, nullptr, nullptr);
    if (!desc.nullFirstLink) {
        void* first = game.NewObject(spell::kFirstLinkSize, ObjectKind::Plain, nullptr, nullptr);
        Put(record.form, spell::kFirstLink, first);
        Put(first, spell::kRequiredField, desc.requiredField);
        if (!desc.nullSecondLink) {
            void* second =
                game.NewObject(spell::kSecondLinkSize, ObjectKind::Plain, nullptr, nullptr);
            Put(first, spell::kSecondLink, second);
            Put(second, spell::kDeliveryByte, desc.deliveryByte);
        }
    }
    game.spells[desc.formId] = record;
}

// ----- Dispatch ---------------------------------------------------------------------------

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
            RawSlot<HandleEventFn>(sink, kSinkHandleEventSlot)(sink, event, source));
    }
}

Vec3 Direction(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Scale(v, 1.0f / length) : Vec3{};
}

} // namespace

std::uint64_t Game::UpdateResultFor(std::uint64_t value) {
    return value ^ 0x5EED00005EED0000ull;
}

std::uint64_t Game::UpdateProjectile(Projectile& projectile, std::uint64_t value) {
    projectile.impl_->velocityBeforeDispatch = projectile.Velocity();
    void* object = projectile.Object();
    return RawSlot<SlotUpdateFn>(object, kProjectileUpdateSlot)(object, value);
}

std::uint64_t Game::CallProjectileSlot(ProjectileClass table, void* object, std::uint64_t value) {
    const std::uintptr_t offset =
        table == ProjectileClass::Arrow ? image::kProjectileTableA : image::kProjectileTableB;
    auto fn = reinterpret_cast<SlotUpdateFn>(*TableSlot(offset, kProjectileUpdateSlot));
    return fn(object, value);
}

void Game::DispatchBowShotEvent(const void* event) {
    Dispatch(*impl_, impl_->bowShotSinks, event, event_sources::kBowShot);
}

void Game::DispatchSpellCastEvent(const void* event) {
    Dispatch(*impl_, impl_->spellCastSinks, event, event_sources::kSpellCast);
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
    return RawSlot<ControlFn>(handler, kToggleHandleSlot)(handler, impl_->controlEvent);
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
    const auto dt = static_cast<float>(game.timeStep);
    for (Actor* actor : game.actors) {
        const Vec3 velocity = actor->Velocity();
        const Vec3 next = Add(actor->Position(), Scale(velocity, dt));
        if ((velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f) && IsFinite(next)) {
            actor->SetPosition(next); // an actor that would walk past the largest float stops
        }
    }
    for (Projectile* projectile : game.projectiles) {
        if (projectile->State() == ProjectileState::Flying) {
            UpdateProjectile(*projectile, game.frame);
        }
    }
    game.time += game.timeStep;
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

const std::vector<GameCall>& Game::Calls() const {
    return impl_->calls;
}

std::vector<GameCall> Game::CallsOf(GameFn fn) const {
    std::vector<GameCall> selected;
    std::copy_if(impl_->calls.begin(), impl_->calls.end(), std::back_inserter(selected),
                 [fn](const GameCall& call) { return call.fn == fn; });
    return selected;
}

void Game::ClearCalls() {
    impl_->calls.clear();
}
void Game::SetRecording(bool on) {
    impl_->recording = on;
}
const std::vector<std::string>& Game::Notifications() const {
    return impl_->notifications;
}
void Game::ClearNotifications() {
    impl_->notifications.clear();
}
std::size_t Game::AttachedSpellCastSinks() const {
    return impl_->spellCastSinks.size();
}
std::size_t Game::AttachedBowShotSinks() const {
    return impl_->bowShotSinks.size();
}
void* Game::EventSourceHolder() const {
    return impl_->eventSources;
}

const char* GameFnName(GameFn fn) {
    switch (fn) {
    case GameFn::ProjectileUpdate:
        return "GameProjectileUpdate";
    case GameFn::ToggleHandler:
        return "GameToggleHandler";
    case GameFn::ShowNotification:
        return "ShowNotification";
    case GameFn::LookupRefByHandle:
        return "LookupRefByHandle";
    case GameFn::EligibilityTest1:
        return "EligibilityTest1";
    case GameFn::EligibilityTest2:
        return "EligibilityTest2";
    case GameFn::LookupFormById:
        return "LookupFormById";
    case GameFn::RuntimeDynamicCast:
        return "RuntimeDynamicCast";
    case GameFn::GetEventSources:
        return "GetEventSources";
    case GameFn::AttachSink:
        return "AttachSink";
    case GameFn::ScanExclusionTest:
        return "ScanExclusionTest";
    case GameFn::GetSceneNode:
        return "GetSceneNode";
    case GameFn::ExclusionTest:
        return "ExclusionTest";
    case GameFn::FindNodeByName:
        return "FindNodeByName";
    case GameFn::ReplacedSlot:
        return "ReplacedSlot";
    case GameFn::UnexpectedSlot:
        return "UnexpectedSlot";
    }
    return "?";
}

} // namespace sim
