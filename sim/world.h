#pragma once
// The world's objects, each in a block that says what it is, laid out byte for byte at the offsets
// the plug-in reads: the player and the actors with their scene nodes and aim links, the
// projectiles, the spells, the handles and the actor list, and the objects every world has (the
// event-source holder, the toggle's input handler, the events the game fills in, the game's own
// probe projectile). The globals that lead to them are set in the image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "sim/actor_roster.h"
#include "sim/game.h"
#include "sim/game_layout.h"
#include "sim/game_objects.h"
#include "sim/handle_table.h"
#include "sim/image.h"
#include "sim/spell_table.h"

namespace sim {

// The memory of the world's objects, in large zeroed chunks: a world of many actors is built
// without an allocation per object, and its objects lie in the order they were made.
class ObjectArena {
public:
    void* Allocate(std::size_t bytes); // zeroed, 16-byte aligned
    void Clear();

private:
    // Chunks from calloc, which takes large ones zeroed from the system rather than clearing them.
    struct Free {
        void operator()(std::byte* chunk) const { std::free(chunk); }
    };
    std::vector<std::unique_ptr<std::byte[], Free>> chunks_;
    std::size_t used_ = 0;
    std::size_t size_ = 0; // of the last chunk
};

class World {
public:
    // What slot n of the world's own tables (of references, of scene nodes) leads to.
    using SlotHandlers = void* (*)(std::size_t slot);
    World(Image& image, SlotHandlers referenceSlot, SlotHandlers nodeSlot);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A fresh world in the image as it was just built: only the player, at the origin facing +y.
    void Reset();

    ActorRoster& Actors() { return actors_; }
    Actor& AddActor(const ActorDesc& desc);
    void SetActorListHandles(std::vector<std::uint32_t> handles);
    const std::vector<std::uint32_t>& ActorListHandles() const { return listHandles_; }
    void SetSkippedHandle(std::uint32_t handle);
    HandleTable& Handles() { return handles_; }

    // A projectile launched now; `shooter` is never hit by it.
    Projectile& Spawn(const ProjectileDesc& desc, const Actor* shooter = nullptr);
    const std::vector<Projectile*>& Projectiles() const { return projectiles_; }
    void ReleaseSpentProjectiles();
    // The game's own projectile, never launched: the probe of Game::ProbeTarget.
    Projectile::Impl& Probe() { return *probe_; }

    void AddSpell(const SpellDesc& desc);
    const SpellTable& Spells() const { return spells_; }

    void* EventSources() const { return eventSources_; }
    void* InputHandler() const { return inputHandler_; }
    void* ControlEvent() const { return controlEvent_; }
    void* ControlData() const { return controlData_; }
    void* BowShotEvent() const { return bowShotEvent_; }
    void* SpellCastEvent() const { return spellCastEvent_; }

private:
    void Clear();
    ObjectBlock NewOwnedObject(std::size_t size, ObjectType type, void* owner,
                               void* const* table) const;
    void* NewObject(std::size_t size, ObjectType type, void* owner, void* const* table);
    std::unique_ptr<SceneNodeRecord> NewOwnedNode(const std::string& name, Vec3 position) const;
    SceneNodeRecord* NewNode(const std::string& name, Vec3 position);
    std::unique_ptr<Projectile> NewProjectile(const ProjectileDesc& desc);
    void PutActorList();

    Image& image_;
    // Tables of the world's own objects (not in the image), explicit function pointers.
    void* referenceTable_[layout::reference::kVtableSlots] = {};
    void* nodeTable_[layout::scene_node::kVtableSlots] = {};

    ObjectArena arena_; // the memory of every object but the projectiles'
    std::deque<SceneNodeRecord> nodes_;
    ActorRoster actors_; // their records are in the arena
    HandleTable handles_;
    SpellTable spells_;
    std::vector<std::unique_ptr<Projectile>> projectileStore_;
    std::vector<Projectile*> projectiles_;
    int nextProjectileId_ = 1;
    std::unique_ptr<Projectile> probeView_;
    Projectile::Impl* probe_ = nullptr;

    void* actorList_ = nullptr;
    std::vector<std::uint32_t> listHandles_;
    void* eventSources_ = nullptr;
    void* inputHandler_ = nullptr;
    void* controlEvent_ = nullptr;
    void* controlData_ = nullptr;
    void* bowShotEvent_ = nullptr;
    void* spellCastEvent_ = nullptr;
};

} // namespace sim
