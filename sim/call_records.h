#pragma once
// What the game saw: every call of a game function or virtual slot, with what it was about and
// what the game answered, and the notifications it showed. While not recording, nothing is kept,
// and nothing allocated; while observed, the calls go to the observer instead.

#include <string>
#include <vector>

#include "sim/game.h"

namespace sim {

class CallRecords {
public:
    // Nothing recorded, recording, with room for many calls.
    void Reset();

    void Record(const GameCall& call) {
        if (!recording_) {
            return;
        }
        if (observer_ != nullptr) {
            observer_->Called(call);
        } else {
            calls_.push_back(call);
        }
    }
    void Notify(const char* text) {
        if (recording_) {
            notifications_.emplace_back(text);
        }
    }
    bool Recording() const { return recording_; }
    void SetRecording(bool on) { recording_ = on; }

    const std::vector<GameCall>& Calls() const { return calls_; }
    std::vector<GameCall> CallsOf(GameFn fn) const;
    void ClearCalls() { calls_.clear(); }
    void SetObserver(CallObserver* observer) { observer_ = observer; }
    const std::vector<std::string>& Notifications() const { return notifications_; }
    void ClearNotifications() { notifications_.clear(); }

private:
    std::vector<GameCall> calls_;
    CallObserver* observer_ = nullptr;
    std::vector<std::string> notifications_;
    bool recording_ = true;
};

} // namespace sim
