/*
 * Moves the simulated world forward one fixed time step at a time. A step is BeginStep, then
 * Advance for each projectile, then EndStep. BeginStep counts the frame, clears the step's list
 * and moves each walking actor along its velocity. Advance moves one flying projectile, finds the
 * first body its path enters and records the update. EndStep adds the step to the clock, so every
 * Advance within a step sees the time at the step's start.
 */
#include "sim/physics.h"

#include "sim/body_contact.h"
#include "sim/game_layout.h"
#include "sim/game_objects.h"
#include "sim/vector_math.h"

namespace sim {

using namespace layout;

void Physics::Reset() {
    stepUpdates_.clear();
    keepTracks_ = true;
    time_ = 0.0;
    frame_ = 0;
    on_ = true;
}

std::uint64_t Physics::BeginStep() {
    ++frame_;
    stepUpdates_.clear();
    stepping_ = true;
    const auto dt = static_cast<float>(timeStep_);
    for (const std::size_t walker : actors_.Walkers()) {
        Actor* actor = actors_.All()[walker];
        const Vec3 velocity = actor->Velocity();
        const Vec3 next = Add(actor->Position(), Scale(velocity, dt));
        if (IsFinite(next)) {
            actor->SetPosition(next); // an actor that would walk past the largest float stops
        }
    }
    return frame_;
}

void Physics::EndStep() {
    stepping_ = false;
    time_ += timeStep_;
}

void Physics::Advance(Projectile::Impl& projectile) {
    // Probes, projectiles no longer flying, and a world with physics off are left where they are
    // and record nothing.
    if (!on_ || projectile.probe || projectile.state != ProjectileState::Flying) {
        return;
    }
    const auto dt = static_cast<float>(timeStep_);
    const Vec3 from = Get<Vec3>(projectile.object, projectile::kPosition);
    Vec3 velocity = Get<Vec3>(projectile.object, projectile::kVelocity);
    // The position moves with the velocity from the start of the step; gravity lowers an arrow's
    // velocity only for the next step.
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

    // The first body the segment enters; of two entered at once, the one listed first.
    const Actor* hit = nullptr;
    float hitAt = 2.0f;
    const std::vector<Actor*>& actors = actors_.All();
    actors_.Bodies().ForEachNear(from, to, [&](std::size_t index) {
        const Actor* actor = actors[index];
        if (actor == projectile.shooter) {
            return; // shots start inside their shooter
        }
        const float t = BodyContact(*actor, from, to);
        // A negative t means no contact; on a tie the lower index wins, so the result does not
        // depend on the order in which ForEachNear visits bodies.
        if (t >= 0.0f && (t < hitAt || (t == hitAt && index < hit->Index()))) {
            hit = actor;
            hitAt = t;
        }
    });
    if (hit != nullptr) {
        // Cuts the segment at the contact: from (0,0,0) to (10,0,0) with hitAt 0.25 stops at
        // (2.5,0,0), and hitTime is time_ plus a quarter step.
        to = Add(from, Scale({to.x - from.x, to.y - from.y, to.z - from.z}, hitAt));
        projectile.state = ProjectileState::Hit;
        projectile.hitActor = hit;
        projectile.hitTime = time_ + hitAt * timeStep_;
    } else if (projectile.state == ProjectileState::Flying &&
               projectile.updates * timeStep_ >= projectile.lifetime) {
        projectile.state = ProjectileState::Expired;
    }
    Put(projectile.object, projectile::kPosition, to);
    Put(projectile.object, projectile::kVelocity, velocity);
    if (projectile.node != nullptr) {
        Put(projectile.node->object, scene_node::kWorldPosition, to);
    }
    const UpdateRecord record{time_, to, velocity, projectile.dispatch.steered,
                              projectile.dispatch.consulted};
    // Cleared so that each record carries only the steering seen since the previous Advance.
    projectile.dispatch = {};
    if (keepTracks_) {
        projectile.track.push_back(record);
    }
    // Only updates made between BeginStep and EndStep join the step's list; keepTracks_ alone
    // decides whether the projectile's own history grows.
    if (stepping_) {
        stepUpdates_.push_back({projectile.self, record});
    }
}

} // namespace sim
