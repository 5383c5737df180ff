#pragma once

namespace veerbolt {

// The node of the target's 3D model that projectiles aim at: named by the aim entry behind the
// actor's two links, searched for under the target's scene node. Null when any step finds nothing.
void* FindAimNode(void* target);

} // namespace veerbolt
