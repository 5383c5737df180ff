#pragma once
// Where a projectile's segment (the straight line it moves along in one update) first touches an
// actor's body, an upright cylinder. It hits wherever it first is inside or on the body, whether it
// comes through the side, the top or the bottom, only grazes an edge, or crosses a body thinner
// than the segment is long.

#include <optional>

#include "sim/game.h"

namespace sim {

struct UprightCylinder {
    Vec3 base{}; // the centre of the bottom face
    float radius = 0.0f;
    float height = 0.0f;
};

// The first parameter t in [0, 1] at which from + t (to - from) lies inside or on the body: 0 when
// the segment starts inside. Empty when the segment never touches it, and when any input is not
// finite.
std::optional<float> FirstContact(const UprightCylinder& body, Vec3 from, Vec3 to);

// The same for an actor's body; negative when the segment does not touch it.
float BodyContact(const Actor& actor, Vec3 from, Vec3 to);

// Every coordinate is a finite number.
bool IsFinite(Vec3 v);

} // namespace sim
