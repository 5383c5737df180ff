// The game as a whole: the one instance per process, its reset to a fresh world, its image.

#include "sim/game_internal.h"

namespace sim {

using namespace layout;

Game& Game::Instance() {
    static Game game;
    return game;
}

Game::Game() : impl_(std::make_unique<Impl>()) {
    for (std::size_t slot = 0; slot < reference::kVtableSlots; ++slot) {
        impl_->referenceTable[slot] = ReferenceSlotHandler(slot);
    }
    for (std::size_t slot = 0; slot < scene_node::kVtableSlots; ++slot) {
        impl_->nodeTable[slot] = NodeSlotHandler(slot);
    }
    Reset();
}

Game::~Game() {
    // The actors' records live in the arena, which frees their memory without running their
    // destructors: Clear runs them, as at every reset.
    impl_->Clear();
}

void Game::Reset() {
    Impl& game = *impl_;
    game.Clear();
    game.image.Build(GameFunctionHandlers());
    game.calls.reserve(1 << 16);

    game.actorList = game.NewObject(actor_list::kSize, ObjectKind::Plain, nullptr, nullptr);
    *game.image.At<void*>(image::kActorListSingleton) = game.actorList;
    game.eventSources = game.NewObject(event_sources::kSize, ObjectKind::Plain, nullptr, nullptr);
    game.inputHandler = game.NewObject(0x10, ObjectKind::Plain, nullptr,
                                       game.image.At<void*>(image::kToggleHandlerVtable));
    game.controlEvent = game.NewObject(control_event::kSize, ObjectKind::Plain, nullptr, nullptr);
    game.bowShotEvent = game.NewObject(0x10, ObjectKind::Plain, nullptr, nullptr);
    game.spellCastEvent =
        game.NewObject(spell_cast_event::kSize, ObjectKind::Plain, nullptr, nullptr);

    ActorDesc player;
    player.name = "player";
    Actor& added = AddActor(player);
    *game.image.At<void*>(image::kPlayerPointer) = added.Reference();
    SetSkippedHandle(added.Handle());

    game.probe = game.NewProjectile({});
    game.probe->impl_->probe = true;
}

std::uintptr_t Game::ImageBase() const {
    return impl_->image.Base();
}
std::size_t Game::ImageSize() const {
    return impl_->image.Size();
}
void** Game::TableSlot(std::uintptr_t tableOffset, std::size_t slot) const {
    return impl_->image.Slot(tableOffset, slot);
}

void* Game::OriginalSlotValue(std::uintptr_t tableOffset, std::size_t slot) const {
    const ImageHandlers handlers = GameFunctionHandlers();
    if (tableOffset == image::kToggleHandlerVtable) {
        return slot == toggle_handler::kHandleSlot ? handlers.replacedToggleSlot
                                                   : handlers.unexpectedSlot;
    }
    if (slot == projectile::kUpdateSlot) {
        return handlers.replacedProjectileSlot;
    }
    return slot == reference::kGetSceneNodeSlot ? handlers.projectileSceneNode
                                                : handlers.unexpectedSlot;
}

std::uint32_t Game::Protection(const void* address) const {
    return QueryImageProtection(address);
}
std::vector<std::byte> Game::SnapshotData() const {
    return impl_->image.Snapshot();
}

} // namespace sim
