// A projectile as tests see it: its game object's fields, and what the physics recorded.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "sim/game_layout.h"
#include "sim/game_objects.h"

namespace sim {

using namespace layout;

Projectile::Projectile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    // The impl keeps a pointer back to the Projectile that owns it, set once here at construction.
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
    // Null when the projectile was spawned without a scene node.
    return impl_->node != nullptr ? impl_->node->object : nullptr;
}
ProjectileClass Projectile::Class() const {
    return impl_->projectileClass;
}
Vec3 Projectile::Position() const {
    // Position through Kind read the game object's own bytes at the layout offsets, so they show
    // what the plug-in or the physics last wrote there.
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
    // State through Track come from the impl's record of the physics, not from the game object.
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
    // Without a scene node the identity rotation is returned, so a caller always gets nine values.
    // Otherwise the nine floats are copied from the node's object at its rotation offset, in the
    // order they are stored there.
    if (impl_->node == nullptr) {
        std::copy(std::begin(kIdentityRotation), std::end(kIdentityRotation), matrix.begin());
    } else {
        std::memcpy(matrix.data(),
                    static_cast<std::byte*>(impl_->node->object) + scene_node::kRotation,
                    sizeof(float) * 9);
    }
    return matrix;
}

} // namespace sim
