// The physics of one projectile update: it moves by its velocity over the time step (arrows also
// fall), hits the first actor body the step passes through, and expires after its lifetime.

#include <algorithm>
#include <cstring>

#include "sim/game_internal.h"
#include "sim/vector_math.h"

namespace sim {

using namespace layout;

namespace {

// Where along the step from `from` to `to` (0..1) the segment first comes within the actor's
// body, a vertical cylinder; negative when it does not.
float BodyContact(const Actor& actor, Vec3 from, Vec3 to) {
    const Vec3 base = actor.Position();
    const ActorDesc& desc = actor.Desc();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float ox = from.x - base.x;
    const float oy = from.y - base.y;
    const float horizontal = dx * dx + dy * dy;
    float closest = horizontal > 0.0f ? -(ox * dx + oy * dy) / horizontal : 0.0f;
    closest = std::clamp(closest, 0.0f, 1.0f);
    for (float t : {0.0f, closest, 1.0f}) {
        const float px = ox + dx * t;
        const float py = oy + dy * t;
        const float z = from.z + (to.z - from.z) * t;
        if (px * px + py * py <= desc.radius * desc.radius && z >= base.z &&
            z <= base.z + desc.height) {
            return t;
        }
    }
    return -1.0f;
}

} // namespace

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
    } else if (projectile.updates * game.timeStep >= projectile.lifetime) {
        projectile.state = ProjectileState::Expired;
    }
    Put(projectile.object, projectile::kPosition, to);
    Put(projectile.object, projectile::kVelocity, velocity);
    if (projectile.node != nullptr) {
        Put(projectile.node->object, scene_node::kWorldPosition, to);
    }
    projectile.track.push_back({game.time, to, velocity, steered});
}

} // namespace sim
