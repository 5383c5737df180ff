#pragma once
// The records behind the world's game objects, which the parts of the simulated game share: the
// header just below each object that says what it is and which record owns it, the scene nodes,
// and the records of the actors and projectiles that tests see through their views.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/game.h"

namespace sim {

// Every game object lives in a block whose first 16 bytes, just below the object, say what it is
// and which simulation record owns it. The plug-in never reads below an object's address.
enum class ObjectType : std::uint32_t {
    Reference = 0x5EF0,
    Projectile,
    SceneNode,
    Plain,
};

struct ObjectHeader {
    std::uint32_t magic;
    ObjectType type;
    void* owner;
};
static_assert(sizeof(ObjectHeader) == 16);
inline constexpr std::uint32_t kObjectMagic = 0x51A1EB0Bu;

// Header of a simulation object, or null when `object` is not one of ours.
ObjectHeader* HeaderOf(const void* object);
template <class T>
T* OwnerOf(const void* object, ObjectType type) {
    ObjectHeader* header = HeaderOf(object);
    return header != nullptr && header->type == type ? static_cast<T*>(header->owner) : nullptr;
}

// A scene node's rotation until something turns it.
inline constexpr float kIdentityRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The memory of one game object that is freed on its own: its header, then the object.
struct ObjectBlock {
    std::unique_ptr<std::byte[]> memory;
    void* Object() const { return memory.get() + sizeof(ObjectHeader); }
};

struct SceneNodeRecord {
    std::string name;
    ObjectBlock block; // a projectile's node owns its memory; the world's nodes are in its arena
    void* object = nullptr;
    // Its children, each leading to the next: a world of many actors builds and lets go of its
    // nodes without a heap allocation each.
    SceneNodeRecord* firstChild = nullptr;
    SceneNodeRecord* nextSibling = nullptr;

    void Adopt(SceneNodeRecord& child) { // as the last child
        SceneNodeRecord** end = &firstChild;
        while (*end != nullptr) {
            end = &(*end)->nextSibling;
        }
        *end = &child;
    }
};

class ActorRoster;

struct Actor::Impl {
    Actor* self = nullptr;
    Actor view{*this}; // what tests and the sandbox hold: `self`, beside the record it shows
    ActorRoster* roster = nullptr; // where its body stands and whether it walks
    std::size_t index = 0;         // in the roster
    ActorDesc desc;
    std::uint32_t handle = 0;
    void* reference = nullptr;
    SceneNodeRecord* root = nullptr;    // null when the actor has no scene node
    SceneNodeRecord* aimNode = nullptr; // null when the name finds nothing
    std::string aimName;                // the text the aim entry's name holder points to
    Vec3 position;
};

struct Projectile::Impl {
    Projectile* self = nullptr;
    int id = 0;
    ProjectileClass projectileClass = ProjectileClass::Arrow;
    ObjectBlock block; // a projectile owns its object and node: a long run frees spent ones
    void* object = nullptr;
    std::unique_ptr<SceneNodeRecord> ownedNode;
    SceneNodeRecord* node = nullptr;
    ProjectileState state = ProjectileState::Flying;
    const Actor* hitActor = nullptr;
    const Actor* shooter = nullptr; // never hit by its own shot
    double hitTime = 0.0;
    float lifetime = 10.0f;
    int updates = 0;
    std::vector<UpdateRecord> track;

    // While the game dispatches an update: the angles set aside (the projectile holds marks in
    // their place that no computation gives, so that the plug-in's write shows) and the actor the
    // plug-in consulted first.
    struct Dispatch {
        bool active = false; // until the plug-in hands over to the game's update
        float elevation = 0.0f;
        float heading = 0.0f;
        const Actor* consulted = nullptr;
        bool steered = false;
    } dispatch;
    bool probe = false; // the game's own, for ProbeTarget: never moved, never recorded
};

// The record behind a view, found as the game finds it: through the header of its object.
inline Actor::Impl& RecordOf(const Actor& actor) {
    return *OwnerOf<Actor::Impl>(actor.Reference(), ObjectType::Reference);
}
inline Projectile::Impl& RecordOf(const Projectile& projectile) {
    return *OwnerOf<Projectile::Impl>(projectile.Object(), ObjectType::Projectile);
}

} // namespace sim
