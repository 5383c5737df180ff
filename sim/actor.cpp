// An actor as tests see it: a view of its records and of the game memory they describe.

#include "sim/actor_roster.h"
#include "sim/game_layout.h"
#include "sim/game_objects.h"
#include "sim/vector_math.h"

namespace sim {

using namespace layout;

// The view writes its address into the record's self, which is what ActorRoster::Add returns and
// what owner lookups from a reference give back, so the view must exist before the record is
// added.
Actor::Actor(Impl& impl) : impl_(&impl) {
    impl_->self = this;
}
const std::string& Actor::Name() const {
    return impl_->desc.name;
}
std::size_t Actor::Index() const {
    return impl_->index;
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
// Only an exact zero on all three axes takes the actor off the roster's walkers; negative zero
// counts as zero, and any other value, however small, keeps it walking.
void Actor::SetVelocity(Vec3 velocity) {
    impl_->desc.velocity = velocity;
    impl_->roster->SetWalking(impl_->index,
                              velocity.x != 0.0f || velocity.y != 0.0f || velocity.z != 0.0f);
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

// Straight above the position by the aim-node height: a position of (10, 20, 5) with height 100
// gives (10, 20, 105).
Vec3 Actor::AimPoint() const {
    return Add(impl_->position, {0.0f, 0.0f, impl_->desc.aimNodeHeight});
}

// Keeps each copy of the position in step: the record, the body index, the reference's memory, the
// root node and its direct children (not theirs), and the aim node.
void Actor::SetPosition(Vec3 position) {
    impl_->position = position;
    if (impl_->index != 0) { // nothing hits the player
        impl_->roster->Bodies().Place(impl_->index, position, impl_->desc.radius);
    }
    Put(impl_->reference, reference::kPosition, position);
    if (impl_->root != nullptr) {
        Put(impl_->root->object, scene_node::kWorldPosition, position);
        for (SceneNodeRecord* child = impl_->root->firstChild; child != nullptr;
             child = child->nextSibling) {
            Put(child->object, scene_node::kWorldPosition, position);
        }
    }
    if (impl_->aimNode != nullptr) {
        // AimPoint reads the position stored above, so this write must stay after it.
        Put(impl_->aimNode->object, scene_node::kWorldPosition, AimPoint());
    }
}

void Actor::SetTypeCode(std::uint8_t typeCode) {
    impl_->desc.typeCode = typeCode;
    Put(impl_->reference, reference::kTypeCode, typeCode);
}

void Actor::SetExclusionFlag(bool set) {
    impl_->desc.exclusionFlag = set;
    // The whole flags word is written: setting leaves only the exclusion bit, clearing leaves
    // zero.
    Put<std::uint32_t>(impl_->reference, actor::kFlags, set ? actor::kExclusionFlag : 0u);
}

// This and the three setters below change only the description; no game memory is written.
void Actor::SetExclusionTest(bool excludes) {
    impl_->desc.exclusionTest = excludes;
}

void Actor::SetScanExclusionTest(bool excludes) {
    impl_->desc.scanExclusionTest = excludes;
}

void Actor::SetEligibilityTest1(bool eligible) {
    impl_->desc.eligibilityTest1 = eligible;
}

void Actor::SetEligibilityTest2(bool eligible) {
    impl_->desc.eligibilityTest2 = eligible;
}

void Actor::SetAimNodeHeight(float height) {
    impl_->desc.aimNodeHeight = height;
    // Only the aim node moves; the reference and the other nodes keep the actor's position.
    if (impl_->aimNode != nullptr) {
        Put(impl_->aimNode->object, scene_node::kWorldPosition, AimPoint());
    }
}

} // namespace sim
