#include "sim/body_contact.h"

#include <algorithm>
#include <cmath>

namespace sim {

bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::optional<float> FirstContact(const UprightCylinder& body, Vec3 from, Vec3 to) {
    if (!IsFinite(from) || !IsFinite(to) || !IsFinite(body.base) || !std::isfinite(body.radius) ||
        !std::isfinite(body.height)) {
        return std::nullopt;
    }
    // In double: the products of floats are exact there, so a segment that only grazes the side
    // keeps its single point of contact.
    double low = 0.0;
    double high = 1.0;

    // Horizontally, inside the circle: |o + t d|^2 <= r^2.
    const double ox = static_cast<double>(from.x) - body.base.x;
    const double oy = static_cast<double>(from.y) - body.base.y;
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    const double r = body.radius;
    const double a = dx * dx + dy * dy;
    const double c = ox * ox + oy * oy - r * r;
    if (a == 0.0) {
        // A vertical or empty segment stays at one horizontal place.
        if (c > 0.0) {
            return std::nullopt;
        }
    } else {
        const double b = ox * dx + oy * dy;
        const double discriminant = b * b - a * c;
        if (discriminant < 0.0) {
            return std::nullopt;
        }
        const double root = std::sqrt(discriminant);
        low = std::max(low, (-b - root) / a);
        high = std::min(high, (-b + root) / a);
    }

    // Vertically, between the feet and the top of the body.
    const double oz = static_cast<double>(from.z) - body.base.z;
    const double dz = static_cast<double>(to.z) - from.z;
    if (dz == 0.0) {
        if (oz < 0.0 || oz > body.height) {
            return std::nullopt;
        }
    } else {
        double enter = -oz / dz;
        double leave = (body.height - oz) / dz;
        if (enter > leave) {
            std::swap(enter, leave);
        }
        low = std::max(low, enter);
        high = std::min(high, leave);
    }

    if (!(low <= high)) {
        return std::nullopt;
    }
    return static_cast<float>(low);
}

float BodyContact(const Actor& actor, Vec3 from, Vec3 to) {
    const ActorDesc& desc = actor.Desc();
    return FirstContact({actor.Position(), desc.radius, desc.height}, from, to).value_or(-1.0f);
}

} // namespace sim
