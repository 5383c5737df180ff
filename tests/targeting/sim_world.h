#pragma once
// The simulated game with the plug-in's selection code linked into the test program: that code
// resolves its game addresses in the simulated image, and the tests read its state directly.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/game_addresses.h"
#include "homing/lock_on.h"
#include "homing/shared_state.h"
#include "sim/game.h"

namespace targeting_test {

class SimWorldTest : public testing::Test {
protected:
    void SetUp() override {
        Game().Reset();
        veerbolt::LockOnModule = nullptr;
        veerbolt::LockOnTargetSlot = nullptr;
        veerbolt::HomingDisabled.store(false, std::memory_order_relaxed);
        veerbolt::CurrentTarget.store(nullptr, std::memory_order_relaxed);
    }

    static sim::Game& Game() { return sim::Game::Instance(); }
    static void* Player() { return Game().Player().Reference(); }

    static sim::Actor& Add(const sim::ActorDesc& desc) { return Game().AddActor(desc); }

    // The actor list holds exactly these actors' handles, in this order.
    static void ListInOrder(std::initializer_list<const sim::Actor*> actors) {
        std::vector<std::uint32_t> handles;
        for (const sim::Actor* actor : actors) {
            handles.push_back(actor->Handle());
        }
        Game().SetActorListHandles(handles);
    }

    // The game functions and slots called about `actor`, in call order.
    static std::vector<sim::GameFn> CallsAbout(const sim::Actor& actor) {
        const auto reference = reinterpret_cast<std::uint64_t>(actor.Reference());
        std::vector<sim::GameFn> about;
        for (const sim::GameCall& call : Game().Calls()) {
            switch (call.fn) {
            case sim::GameFn::LookupRefByHandle:
                if (call.args[2] == actor.Handle()) {
                    about.push_back(call.fn);
                }
                break;
            case sim::GameFn::ExclusionTest:
            case sim::GameFn::ScanExclusionTest:
                if (call.args[0] == reference) {
                    about.push_back(call.fn);
                }
                break;
            case sim::GameFn::EligibilityTest1:
            case sim::GameFn::EligibilityTest2:
                if (call.args[1] == reference) {
                    about.push_back(call.fn);
                }
                break;
            default:
                break;
            }
        }
        return about;
    }

    static std::size_t CountOf(sim::GameFn fn) { return Game().CallsOf(fn).size(); }

    static std::uint64_t AtImageOffset(std::uintptr_t offset) {
        return Game().ImageBase() + offset;
    }
};

} // namespace targeting_test
