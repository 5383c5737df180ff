// What the game saw: every call of a game function with its arguments, and the notifications.

#include <algorithm>
#include <iterator>

#include "sim/game_internal.h"

namespace sim {

void Game::Impl::Record(GameFn fn, std::uint64_t a0, std::uint64_t a1, std::uint64_t a2,
                        std::uint64_t a3, std::uint64_t a4) {
    if (recording) {
        calls.push_back({fn, {a0, a1, a2, a3, a4}});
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
    switch (fn) {
    case GameFn::ProjectileUpdate:
        return "GameProjectileUpdate";
    case GameFn::ToggleHandler:
        return "GameToggleHandler";
    case GameFn::ShowNotification:
        return "ShowNotification";
    case GameFn::LookupRefByHandle:
        return "LookupRefByHandle";
    case GameFn::EligibilityTest1:
        return "EligibilityTest1";
    case GameFn::EligibilityTest2:
        return "EligibilityTest2";
    case GameFn::LookupFormById:
        return "LookupFormById";
    case GameFn::RuntimeDynamicCast:
        return "RuntimeDynamicCast";
    case GameFn::GetEventSources:
        return "GetEventSources";
    case GameFn::AttachSink:
        return "AttachSink";
    case GameFn::ScanExclusionTest:
        return "ScanExclusionTest";
    case GameFn::GetSceneNode:
        return "GetSceneNode";
    case GameFn::ExclusionTest:
        return "ExclusionTest";
    case GameFn::FindNodeByName:
        return "FindNodeByName";
    case GameFn::ReplacedSlot:
        return "ReplacedSlot";
    case GameFn::UnexpectedSlot:
        return "UnexpectedSlot";
    }
    return "?";
}

} // namespace sim
