// The physics of one projectile update: it moves by its velocity over the time step (arrows also
// fall), hits the first actor body the step passes through, and expires after its lifetime.

#include "sim/body_contact.h"
#include "sim/game_internal.h"
#include "sim/vector_math.h"

namespace sim {

using namespace layout;

void AdvanceProjectile(Game::Impl& game, Projectile::Impl& projectile) {
    if (projectile.state != ProjectileState::Flying) {
        return;
    }
    const auto dt = static_cast<float>(game.timeStep);
    const Vec3 from = Get<Vec3>(projectile.object, projectile::kPosition);
    Vec3 velocity = Get<Vec3>(projectile.object, projectile::kVelocity);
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

    // The first body the step enters; of two entered at once, the one listed first.
    const Actor* hit = nullptr;
    float hitAt = 2.0f;
    game.bodies.ForEachNear(from, to, [&](std::size_t index) {
        const Actor* actor = game.actors[index];
        if (actor == projectile.shooter) {
            return; // shots start inside their shooter
        }
        const float t = BodyContact(*actor, from, to);
        if (t >= 0.0f && (t < hitAt || (t == hitAt && index < hit->Index()))) {
            hit = actor;
            hitAt = t;
        }
    });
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
        Put(projectile.node->object, scene_node::kWorldPosition, to);
    }
    const UpdateRecord record{game.time, to, velocity, projectile.dispatch.steered,
                              projectile.dispatch.consulted};
    projectile.dispatch = {};
    if (game.keepTracks) {
        projectile.track.push_back(record);
    }
    if (game.stepping) {
        game.stepUpdates.push_back({projectile.self, record});
    }
}

} // namespace sim
