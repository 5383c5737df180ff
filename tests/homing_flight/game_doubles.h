/*
 * Swaps the plug-in's three game function pointers (projectile update, toggle handler,
 * notification) for static recorders, and restores them when the test ends. Each recorder appends
 * its arguments to the vectors of the live instance and returns a fixed, recognisable result. The
 * recorders reach that instance only through current_, so the game functions must be called while
 * a GameDoubles exists. The shared flags are reset when the doubles start and again when they end.
 */
#pragma once
// Points the plug-in's start-up game functions at recording doubles for one test, and starts and
// ends it with the shared flags as at process start.

#include <cstdint>
#include <string>
#include <vector>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "homing/shared_state.h"

namespace homing_test {

class GameDoubles {
public:
    // Distinct 64-bit results, so that a truncated or substituted result shows.
    static std::uint64_t UpdateResultFor(std::uint64_t value) {
        // This is a bijection, so distinct values give distinct results: value 0 gives
        // 0xA5A5FFFFFFFF5A5A.
        return ~value ^ 0x5A5A00000000A5A5;
    }
    static constexpr std::uint64_t kToggleHandlerResult = 0x70661E00C0DEull;
    static constexpr std::uint64_t kNotificationResult = 0xB0A7D15000000001ull;

    struct Update {
        void* projectile;
        std::uint64_t value;
        veerbolt::game::Vector3 velocity; // as the game's update found it
    };
    struct ToggleCall {
        void* handler;
        void* event;
        void* controlData;
    };
    struct Notification {
        std::string text;
        const void* zero;
        bool show;
    };

    std::vector<Update> updates;
    std::vector<ToggleCall> toggleCalls;
    std::vector<Notification> notifications;

    GameDoubles() {
        // The recorders are plain function pointers with no context, so this static is their only
        // way back to the instance.
        current_ = this;
        veerbolt::game::GameProjectileUpdate = &ProjectileUpdate;
        veerbolt::game::GameToggleHandler = &ToggleHandler;
        veerbolt::game::ShowNotification = &ShowNotification;
        ResetSharedState();
    }
    ~GameDoubles() {
        veerbolt::game::GameProjectileUpdate = savedUpdate_;
        veerbolt::game::GameToggleHandler = savedToggle_;
        veerbolt::game::ShowNotification = savedNotification_;
        ResetSharedState();
        current_ = nullptr;
    }
    GameDoubles(const GameDoubles&) = delete;
    GameDoubles& operator=(const GameDoubles&) = delete;

private:
    static void ResetSharedState() {
        veerbolt::HomingDisabled.store(false);
        veerbolt::CurrentTarget.store(nullptr);
        veerbolt::ToggleArmed.store(false);
    }
    static std::uint64_t ProjectileUpdate(void* projectile, std::uint64_t value) {
        veerbolt::game::Vector3 velocity{};
        // A null projectile is still recorded, with a zero velocity, rather than read through.
        if (projectile != nullptr) {
            velocity = veerbolt::game::projectile::Velocity::Read(projectile);
        }
        current_->updates.push_back({projectile, value, velocity});
        return UpdateResultFor(value);
    }
    static std::uint64_t ToggleHandler(void* handler, void* event, void* controlData) {
        current_->toggleCalls.push_back({handler, event, controlData});
        return kToggleHandlerResult;
    }
    static std::uint64_t ShowNotification(const char* text, const void* zero, bool show) {
        current_->notifications.push_back({text, zero, show});
        return kNotificationResult;
    }

    static inline GameDoubles* current_ = nullptr;
    // Member initialisers run before the constructor body, so these capture the functions in place
    // before the redirect, and the destructor puts them back.
    veerbolt::game::ProjectileUpdateFn savedUpdate_ = veerbolt::game::GameProjectileUpdate;
    veerbolt::game::ToggleHandlerFn savedToggle_ = veerbolt::game::GameToggleHandler;
    veerbolt::game::ShowNotificationFn savedNotification_ = veerbolt::game::ShowNotification;
};

} // namespace homing_test
