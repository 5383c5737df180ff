#pragma once
// Defined here so that the projectile hook inlines it, its one caller.

#include "game/layouts.h"

namespace veerbolt {

// The node of the target's 3D model that projectiles aim at: named by the aim entry behind the
// actor's two links, searched for under the target's scene node. Null when any step finds nothing.
inline void* FindAimNode(void* target) {
    using namespace game;
    // The links and the name pointer are tested too: a null one means no aim node, not a crash.
    void* link = actor::AimLink::Read(target);
    if (link == nullptr) {
        return nullptr;
    }
    void* next = aim_link::Next::Read(link);
    if (next == nullptr) {
        return nullptr;
    }
    void* entry = aim_link::Entry::Read(next);
    if (entry == nullptr) {
        return nullptr;
    }
    const char* name = aim_entry::NameHolder::Read(entry);
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    void* sceneNode = reference::GetSceneNode::Of(target)(target);
    if (sceneNode == nullptr) {
        return nullptr;
    }
    // The game's lookup takes the holder's address, not the characters.
    const auto* nameHolder = static_cast<const char* const*>(aim_entry::NameHolder::Address(entry));
    return scene_node::FindNodeByName::Of(sceneNode)(sceneNode, nameHolder);
}

} // namespace veerbolt
