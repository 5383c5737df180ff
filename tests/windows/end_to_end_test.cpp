// Veerbolt.dll as the game runs it, under Windows: the host double loads the shipping DLL with
// LoadLibraryA into the simulated game, and the plug-in makes its real Win32 calls for the main
// module, the companion's module, page protection, the documents folder and the log file.

#include <gtest/gtest.h>

#include <intrin.h>
#include <windows.h>
#undef SendMessage // the host double's method, not the window message call

#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_addresses.h"
#include "protection_watch.h"
#include "sim/companion.h"
#include "sim/game.h"
#include "sim/plugin_rig.h"
#include "support/plugin_test.h"

namespace {

namespace fs = std::filesystem;
namespace addresses = veerbolt::game;

constexpr std::uint32_t kRuntime = sim::Host::kRuntime1_5_39;

// The log's bytes are spelled out here: Windows text mode ends each line with CR LF.
constexpr char kEditorLog[] = "loaded in editor, marking as incompatible\r\n";
constexpr char kVersionLog[] = "This plugin is not compatible with this versin of game.\r\n";

std::string DetectedLine(std::uintptr_t base) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "Fixsight is detected, base address %016" PRIXPTR ", lockon target %016" PRIXPTR,
                  base, base + sim::Companion::kTargetOffset);
    return line;
}

DWORD PageProtection(const void* address) {
    MEMORY_BASIC_INFORMATION info{};
    VirtualQuery(address, &info, sizeof info);
    return info.Protect;
}

// Whether this thread holds the loader lock, as inside a DLL's start-up routine: the thread's
// block (at gs:0) leads to the process's at +0x60, which points to the lock at +0x110.
bool LoaderLockHeld() {
    constexpr std::size_t kLoaderLockInProcessBlock = 0x110;
    using LockedByThreadFn = BOOLEAN(NTAPI*)(RTL_CRITICAL_SECTION*);
    const auto lockedByThread = reinterpret_cast<LockedByThreadFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlIsCriticalSectionLockedByThread")));
    const std::byte* process = nullptr;
    __asm__("movq %%gs:0x60, %0" : "=r"(process));
    auto* lock =
        *reinterpret_cast<RTL_CRITICAL_SECTION* const*>(process + kLoaderLockInProcessBlock);
    return lockedByThread != nullptr && lock != nullptr && lockedByThread(lock) != 0;
}

bool InsideModule(const void* address, const char* module) {
    HMODULE found = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCSTR>(address), &found) != 0 &&
           found == GetModuleHandleA(module);
}

class WindowsEndToEnd : public test::PluginTest {
protected:
    void SetUp() override {
        game_.Reset();
        // The log's folders are the plug-in's to create.
        std::error_code ignored;
        fs::remove_all(logs_.Documents() / "My Games", ignored);
    }

    sim::Game& game_ = sim::Game::Instance();
};

TEST_F(WindowsEndToEnd, GateTakesRuntime1_5_39AndRefusesTheEditorAndOtherRuntimes) {
    const struct {
        const char* label;
        std::uint32_t runtime;
        std::uint32_t editor;
        bool accepted;
        const char* log;
    } cases[] = {
        {"runtime 1.5.39", kRuntime, 0, true, ""},
        {"the editor", kRuntime, 1, false, kEditorLog},
        {"runtime 1.6.1170", 0x01064920, 0, false, kVersionLog},
    };
    const std::vector<std::byte> image = game_.SnapshotData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StartHost().Query(c.runtime, c.editor).accepted, c.accepted);
        StopHost(); // unloading closes the log
        EXPECT_EQ(logs_.Read(), c.log);
        EXPECT_TRUE(game_.SnapshotData() == image) << "the query reached into the game";
    }
}

TEST_F(WindowsEndToEnd, LoadRedirectsTheThreeReadOnlySlotsInOrderAndRestoresTheirProtection) {
    const std::uintptr_t slots[] = {
        reinterpret_cast<std::uintptr_t>(game_.TableSlot(addresses::kProjectileVtableAOffset, 134)),
        reinterpret_cast<std::uintptr_t>(game_.TableSlot(addresses::kProjectileVtableBOffset, 134)),
        reinterpret_cast<std::uintptr_t>(game_.TableSlot(addresses::kToggleHandlerVtableOffset, 4)),
    };
    for (std::uintptr_t slot : slots) {
        ASSERT_EQ(PageProtection(reinterpret_cast<void*>(slot)), DWORD{PAGE_READONLY});
    }

    sim::Host& host = StartHost();
    ASSERT_TRUE(host.Query().accepted);
    test::ProtectionWatch watch(GetModuleHandleA("Veerbolt.dll"));
    ASSERT_TRUE(watch.Watching());
    host.Load();

    // Each slot: lifted to execute-read-write, written, then put back to what it was.
    std::vector<std::string> seen;
    for (const test::ProtectCall& call : test::ProtectionWatch::Calls()) {
        char text[64];
        std::snprintf(text, sizeof text, "%" PRIxPTR " %zu %lx", call.address, call.size,
                      call.protection);
        seen.emplace_back(text);
    }
    std::vector<std::string> expected;
    for (std::uintptr_t slot : slots) {
        for (DWORD protection : {PAGE_EXECUTE_READWRITE, PAGE_READONLY}) {
            char text[64];
            std::snprintf(text, sizeof text, "%" PRIxPTR " 8 %lx", slot, protection);
            expected.emplace_back(text);
        }
    }
    EXPECT_EQ(seen, expected);

    for (std::uintptr_t slot : slots) {
        const void* value = *reinterpret_cast<void* const*>(slot);
        EXPECT_TRUE(InsideModule(value, "Veerbolt.dll")) << std::hex << slot;
        EXPECT_EQ(PageProtection(reinterpret_cast<void*>(slot)), DWORD{PAGE_READONLY});
    }
    // Both projectile classes lead to the same hook.
    EXPECT_EQ(*reinterpret_cast<void* const*>(slots[0]), *reinterpret_cast<void* const*>(slots[1]));
}

TEST_F(WindowsEndToEnd, OrdinaryRunLogsLoadAndTheDetectionLineInFoldersItCreates) {
    for (const bool companionLoaded : {true, false}) {
        SCOPED_TRACE(companionLoaded ? "companion loaded" : "no companion");
        std::error_code ignored;
        fs::remove_all(logs_.Documents() / "My Games", ignored);
        sim::PluginRig& rig = StartRig();
        if (companionLoaded) {
            rig.LoadCompanion();
        }
        const auto base = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(L"fixsight.dll"));
        ASSERT_EQ(base, rig.CompanionModule().Base());

        rig.Start(); // query, load and the input-loaded message, as SKSE64 starts a game
        StopHost();

        const std::string detection =
            companionLoaded ? DetectedLine(base) : "Fixsight is not detected";
        EXPECT_EQ(logs_.Read(), "Load\r\n" + detection + "\r\n");
    }
}

// The host loads, queries and loads its plug-ins from its DLL's start-up routine, where the loader
// lock is held: so does the host double, and the plug-in's start-up must hold up there.
TEST_F(WindowsEndToEnd, TheHostStartsThePluginUnderTheLoaderLockAsTheScriptExtenderDoes) {
    ASSERT_FALSE(LoaderLockHeld());
    sim::PluginRig& rig = StartRig();
    bool locked = false;
    HMODULE loaded = nullptr;
    sim::StartUpSettings settings;
    settings.loaded = [&](void* module) {
        locked = LoaderLockHeld();
        loaded = static_cast<HMODULE>(module);
    };

    const sim::StartUpResult started = rig.StartUp(settings);

    EXPECT_TRUE(locked);
    EXPECT_FALSE(LoaderLockHeld());
    EXPECT_EQ(loaded, GetModuleHandleA("Veerbolt.dll"));
    EXPECT_TRUE(started.query.accepted);
    EXPECT_TRUE(started.loadAnswer);
    rig.DeliverInputLoaded();
    StopHost();
    EXPECT_EQ(logs_.Read(), "Load\r\nFixsight is not detected\r\n");
}

TEST_F(WindowsEndToEnd, LogHeldOpenForWritingByAnotherHandleGoesToLog0) {
    fs::create_directories(logs_.Folder());
    const fs::path held = logs_.File();
    // Another opener that lets others read the file but not write it.
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(holder, "held", 4, &written, nullptr);

    StartPlugin();
    StopHost();
    CloseHandle(holder);

    EXPECT_EQ(logs_.Read(), "held");
    EXPECT_EQ(logs_.Read("0"), "Load\r\nFixsight is not detected\r\n");
    EXPECT_FALSE(fs::exists(logs_.File("1")));
}

// A bow shot and a spell cast straight ahead: homing turns them onto the nearest actor that
// qualifies, off to the side. The game reaches the sinks through raw slot 1 of their tables, the
// projectile hook through raw slot 134, the toggle through raw slot 4.
class WindowsHoming : public WindowsEndToEnd {
protected:
    void SetUp() override {
        WindowsEndToEnd::SetUp();
        sim::ActorDesc wolf;
        wolf.name = "wolf";
        wolf.position = {400.0f, 1500.0f, 0.0f};
        wolf_ = &game_.AddActor(wolf);

        sim::ActorDesc bear = wolf; // qualifies, but farther away
        bear.name = "bear";
        bear.position = {-600.0f, 2500.0f, 0.0f};
        game_.AddActor(bear);

        sim::ActorDesc ghost = wolf; // nearer, but excluded by the game
        ghost.name = "ghost";
        ghost.position = {-100.0f, 700.0f, 0.0f};
        ghost.exclusionTest = true;
        game_.AddActor(ghost);

        game_.AddSpell(sim::SpellDesc{});
        sim::SpellDesc unfit; // a spell that does not home
        unfit.formId = kUnfitSpell;
        unfit.requiredField = 0;
        game_.AddSpell(unfit);
        StartPlugin();
    }

    const sim::Actor* Shoot() {
        sim::Projectile& arrow = game_.ShootArrow(kAhead, 3000.0f);
        game_.Run(3.0);
        return arrow.HitActor();
    }
    const sim::Actor* Cast(std::uint32_t formId) {
        sim::Projectile& missile = game_.CastSpellMissile(game_.Player(), formId, kAhead, 2000.0f);
        game_.Run(3.0);
        return missile.HitActor();
    }

    static constexpr sim::Vec3 kAhead{0.0f, 1.0f, 0.0f};
    static constexpr std::uint32_t kUnfitSpell = 0x0001C789;
    const sim::Actor* wolf_ = nullptr;
};

TEST_F(WindowsHoming, BowShotAndQualifyingSpellHomeOntoTheNearestQualifyingActor) {
    EXPECT_EQ(Cast(kUnfitSpell), nullptr) << "a spell that does not home chose a target";
    EXPECT_EQ(Shoot(), wolf_);
    EXPECT_EQ(Cast(sim::SpellDesc{}.formId), wolf_);
    EXPECT_TRUE(game_.CallsOf(sim::GameFn::ReplacedSlot).empty());
}

TEST_F(WindowsHoming, LongPressTurnsHomingOffAndOnWithANotificationEach) {
    Rig().SwitchHomingOff();
    EXPECT_EQ(game_.Notifications(), std::vector<std::string>{"Veerbolt has been disabled."});
    EXPECT_EQ(Shoot(), nullptr) << "homed while switched off";

    Rig().SwitchHomingOn();
    EXPECT_EQ(game_.Notifications(), (std::vector<std::string>{"Veerbolt has been disabled.",
                                                               "Veerbolt has been enabled."}));
    EXPECT_EQ(Shoot(), wolf_);
}

} // namespace
