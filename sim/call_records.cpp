// What the game saw: every call of a game function with its arguments, and the notifications.

#include <algorithm>
#include <iterator>

#include "sim/game_internal.h"

namespace sim {

void Game::Impl::Record(const GameCall& call) {
    if (recording) {
        calls.push_back(call);
    }
}

const std::vector<GameCall>& Game::Calls() const {
    return impl_->calls;
}

std::vector<GameCall> Game::CallsOf(GameFn fn) const {
    std::vector<GameCall> selected;
    std::copy_if(impl_->calls.begin(), impl_->calls.end(), std::back_inserter(selected),
                 [fn](const GameCall& call) { return call.fn == fn; });
    return selected;
}

void Game::ClearCalls() {
    impl_->calls.clear();
}
void Game::SetRecording(bool on) {
    impl_->recording = on;
}
const std::vector<std::string>& Game::Notifications() const {
    return impl_->notifications;
}
void Game::ClearNotifications() {
    impl_->notifications.clear();
}
std::size_t Game::AttachedSpellCastSinks() const {
    return impl_->spellCastSinks.size();
}
std::size_t Game::AttachedBowShotSinks() const {
    return impl_->bowShotSinks.size();
}
void* Game::EventSourceHolder() const {
    return impl_->eventSources;
}

const char* GameFnName(GameFn fn) {
#define SIM_NAME_OF_FUNCTION(fn, name, ...) #name,
#define SIM_NAME_OF_SLOT(fn, ...) #fn,
    static constexpr const char* kNames[] = {
        SIM_IMAGE_SYMBOLS(SIM_NAME_OF_FUNCTION, SIM_IGNORE_IMAGE_SYMBOL)
            SIM_VIRTUAL_SLOT_FUNCTIONS(SIM_NAME_OF_SLOT)};
#undef SIM_NAME_OF_SLOT
#undef SIM_NAME_OF_FUNCTION
    const auto index = static_cast<std::size_t>(fn);
    return index < std::size(kNames) ? kNames[index] : "?";
}

} // namespace sim
