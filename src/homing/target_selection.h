#pragma once

namespace veerbolt {

// The companion's target when it holds one, else FindNearestTarget(). May be null.
void* SelectTarget();

// The nearest actor around the player that passes every check of the scan, or null.
void* FindNearestTarget();

} // namespace veerbolt
