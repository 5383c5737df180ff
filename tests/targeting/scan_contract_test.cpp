// The scan's dealings with the game's actor list and handle lookup, with the plug-in's code linked
// in and the game's functions and data replaced by the test's own.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "game/game_addresses.h"
#include "game/layouts.h"
#include "homing/lock_on.h"
#include "homing/target_selection.h"

namespace {

namespace game = veerbolt::game;

// A game reference that passes every check, unless the test says otherwise.
struct FakeReference {
    // Zeroed and 16-aligned; MakeActor fills in the table pointer at offset 0, the type code and
    // the position.
    alignas(16) std::byte bytes[0x200]{};
};

// The handle's address, its value and the slot's content, all taken as the lookup is entered, so a
// test can check what the scan passed in.
struct LookupCall {
    const std::uint32_t* handleAddress;
    std::uint32_t handle;
    void* slotAtEntry;
};

// The game's globals are swapped for fakes; the static current lets the plain function Lookup
// reach the running fixture.
class ScanContractTest : public testing::Test {
protected:
    static ScanContractTest* current;

    void SetUp() override {
        current = this;
        // Originals are saved before anything is overwritten, so TearDown can restore them.
        saved_ = {game::ImageBase,         game::ActorListSingleton, game::SkippedHandle,
                  game::LookupRefByHandle, game::EligibilityTest2,   game::PlayerPointer};
        savedLockOnModule_ = veerbolt::LockOnModule;
        veerbolt::LockOnModule = nullptr;

        // Every slot defaults to Unexpected, so a virtual call other than the two filled in below
        // records a failure.
        for (auto& slot : table_) {
            slot = reinterpret_cast<void*>(&Unexpected);
        }
        // Slot index is byte offset over pointer size: an offset of 0x50 gives slot 10 with 8-byte
        // pointers.
        table_[game::reference::ScanExclusionTest::kByteOffset / sizeof(void*)] =
            reinterpret_cast<void*>(&Answer0);
        table_[game::reference::ExclusionTest::kByteOffset / sizeof(void*)] =
            reinterpret_cast<void*>(&Answer0WithFlag);
        // The player stands at the origin, so an actor at (200, 0, 0) is 200 away.
        MakeActor(player_, {0.0f, 0.0f, 0.0f});
        playerPointer_ = &player_;

        // The scan reaches list_ through two pointers: ActorListSingleton points at listPointer_,
        // which points at list_.
        listPointer_ = list_;
        game::ActorListSingleton = &listPointer_;
        game::SkippedHandle = &skippedHandle_;
        game::LookupRefByHandle = &Lookup;
        game::EligibilityTest2 = &Eligible2;
        game::PlayerPointer = &playerPointer_;
        // EligibilityTest1 is formed from ImageBase at each use: let that land on the double.
        game::ImageBase =
            reinterpret_cast<std::uintptr_t>(&Eligible1) - game::kEligibilityTest1Offset;
    }

    // Each global that SetUp changed is restored, and current is cleared.
    void TearDown() override {
        game::ImageBase = saved_.imageBase;
        game::ActorListSingleton = saved_.actorList;
        game::SkippedHandle = saved_.skippedHandle;
        game::LookupRefByHandle = saved_.lookup;
        game::EligibilityTest2 = saved_.eligibilityTest2;
        game::PlayerPointer = saved_.player;
        veerbolt::LockOnModule = savedLockOnModule_;
        current = nullptr;
    }

    void MakeActor(FakeReference& reference, game::Vector3 position) {
        void* object = reference.bytes;
        // Every fake reference shares table_ as its virtual table.
        game::Field<void* const*, 0x00>::Write(object, table_);
        game::reference::TypeCode::Write(object, game::kActorTypeCode);
        game::reference::Position::Write(object, position);
    }

    // Points the list at `handles` (kept by the caller) with their count.
    void SetList(const std::vector<std::uint32_t>& handles) {
        // Only the pointer is stored, so the caller's vector must outlive the scan.
        game::actor_list::Handles::Write(list_, handles.data());
        game::actor_list::Count::Write(list_, static_cast<std::uint32_t>(handles.size()));
    }

    // Zero from both exclusion tests and 1 from both eligibility tests make each reference pass.
    static std::uint8_t Answer0(void*) { return 0; }
    static std::uint8_t Answer0WithFlag(void*, bool) { return 0; }
    static std::uint8_t Eligible1(void*, void*) { return 1; }
    static std::uint8_t Eligible2(void*, void*, void*) { return 1; }
    static void Unexpected() { ADD_FAILURE() << "a virtual slot the scan has no business with"; }

    // Known handles get their reference; unknown ones leave the slot as the scan passed it.
    static void Lookup(const std::uint32_t* handle, void** reference) {
        auto& self = *current;
        self.lookups_.push_back({handle, *handle, *reference});
        auto found = self.references_.find(*handle);
        if (found != self.references_.end()) {
            *reference = found->second;
        }
        // Runs after the call is recorded, with the 1-based count of lookups, so a test can change
        // the list mid-scan.
        if (self.duringLookup_) {
            self.duringLookup_(self.lookups_.size());
        }
    }

    // Every slot index formed from a kByteOffset must stay below 160.
    void* table_[160]{};
    FakeReference player_;
    void* playerPointer_ = nullptr;
    alignas(16) std::byte list_[0x48]{};
    void* listPointer_ = nullptr;
    // No handle used by these tests equals this value, so none is skipped.
    std::uint32_t skippedHandle_ = 0x100000;
    std::map<std::uint32_t, void*> references_;
    std::vector<LookupCall> lookups_;
    std::function<void(std::size_t lookupNumber)> duringLookup_;

private:
    struct Saved {
        std::uintptr_t imageBase;
        void* const* actorList;
        const std::uint32_t* skippedHandle;
        game::LookupRefByHandleFn lookup;
        game::EligibilityTest2Fn eligibilityTest2;
        void* const* player;
    } saved_{};
    void* savedLockOnModule_ = nullptr;
};

ScanContractTest* ScanContractTest::current = nullptr;

TEST_F(ScanContractTest, LookupGetsACopyOfTheHandleAndAnEmptySlot) {
    FakeReference actors[2];
    MakeActor(actors[0], {300.0f, 0.0f, 0.0f});
    MakeActor(actors[1], {200.0f, 0.0f, 0.0f});
    references_ = {{7, &actors[0]}, {9, &actors[1]}};
    // The game's lookup may write through both pointers: neither may reach the list.
    const std::vector<std::uint32_t> handles{7, 9};
    SetList(handles);

    // actors[1] lies 200 away and actors[0] lies 300 away, so actors[1] wins.
    EXPECT_EQ(veerbolt::FindNearestTarget(), &actors[1]);

    ASSERT_EQ(lookups_.size(), 2u);
    for (std::size_t i = 0; i < lookups_.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lookups_[i].handle, handles[i]);
        // The handle's address lies outside the list array, so a write through it can't alter the
        // list.
        EXPECT_FALSE(lookups_[i].handleAddress >= handles.data() &&
                     lookups_[i].handleAddress < handles.data() + handles.size());
        EXPECT_EQ(lookups_[i].slotAtEntry, nullptr);
    }
}

TEST_F(ScanContractTest, ListChangedDuringTheScanIsFollowed) {
    FakeReference actors[3];
    MakeActor(actors[0], {300.0f, 0.0f, 0.0f});
    MakeActor(actors[1], {200.0f, 0.0f, 0.0f});
    MakeActor(actors[2], {100.0f, 0.0f, 0.0f});
    references_ = {{1, &actors[0]}, {2, &actors[1]}, {3, &actors[2]}};
    const std::vector<std::uint32_t> handles{1, 2, 3};

    {
        SCOPED_TRACE("the list shrinks to one while the first handle is looked up");
        SetList(handles);
        // After the first lookup the count drops to 1, so the scan stops and actors[0] wins
        // although it is the farthest.
        duringLookup_ = [&](std::size_t) { game::actor_list::Count::Write(list_, 1); };
        EXPECT_EQ(veerbolt::FindNearestTarget(), &actors[0]);
        EXPECT_EQ(lookups_.size(), 1u);
    }
    {
        SCOPED_TRACE("the list moves to another array while the first handle is looked up");
        const std::vector<std::uint32_t> moved{1, 3, 2};
        SetList(handles);
        lookups_.clear();
        // After the first lookup the array becomes {1, 3, 2}; the scan goes on at index 1 of the
        // new array, looks up 3 and then 2, and actors[2], 100 away, wins.
        duringLookup_ = [&](std::size_t n) {
            if (n == 1) {
                game::actor_list::Handles::Write(list_, moved.data());
            }
        };
        EXPECT_EQ(veerbolt::FindNearestTarget(), &actors[2]);
        ASSERT_EQ(lookups_.size(), 3u);
        EXPECT_EQ(lookups_[1].handle, 3u);
        EXPECT_EQ(lookups_[2].handle, 2u);
    }
}

} // namespace
