// The input-loaded message's two steps in their order: the companion is detected (and its line
// logged) before either shot sink is attached, so that every event a sink receives finds the
// companion link already set. The game's AttachSink is watched as the plug-in calls it: its stub in
// the game image leads to a watcher that takes the log as it stands, then to the game's own.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/game.h"
#include "sim/game_layout.h"
#include "sim/image_memory.h"
#include "sim/image_symbols.h"
#include "sim/plugin_rig.h"
#include "support/plugin_test.h"

namespace {

using AttachSinkFn = std::uint64_t (*)(void* source, void* sink);

// The stub is `movabs rax, target; jmp rax`: the target is the 8 bytes after the first two.
constexpr std::size_t kStubTargetAt = 2;
constexpr std::uintptr_t kPageSize = 0x1000;
constexpr std::uint32_t kExecuteRead = 0x20;
constexpr std::uint32_t kExecuteReadWrite = 0x40;

// Points the game's AttachSink stub at `watcher`; returns where it led before.
AttachSinkFn RedirectAttachSink(AttachSinkFn watcher) {
    sim::Game& game = sim::Game::Instance();
    auto* stub = reinterpret_cast<std::byte*>(game.ImageBase() + sim::layout::image::kAttachSink);
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(stub) & ~(kPageSize - 1));
    AttachSinkFn original = nullptr;
    std::memcpy(&original, stub + kStubTargetAt, sizeof original);
    EXPECT_TRUE(sim::SetImageProtection(page, kPageSize, kExecuteReadWrite));
    std::memcpy(stub + kStubTargetAt, &watcher, sizeof watcher);
    EXPECT_TRUE(sim::SetImageProtection(page, kPageSize, kExecuteRead));
    return original;
}

class SetUpOrderTest : public test::PluginTest {
protected:
    void SetUp() override { watching_ = this; }
    // A fresh game whose AttachSink is watched.
    void ResetWatchedGame() {
        game_.Reset();
        gameAttachSink_ = RedirectAttachSink(&WatchAttachSink);
    }
    void TearDown() override {
        StopHost();
        watching_ = nullptr;
        game_.Reset(); // the stub as the game ships it
    }

    static std::uint64_t WatchAttachSink(void* source, void* sink) {
        watching_->logAtAttach_.push_back(watching_->logs_.Read().value_or("(no log)"));
        return gameAttachSink_(source, sink);
    }

    static std::string DetectedLine(std::uintptr_t base) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "Fixsight is detected, base address %016" PRIXPTR
                      ", lockon target %016" PRIXPTR,
                      base, base + sim::Companion::kTargetOffset);
        return line;
    }

    sim::Game& game_ = sim::Game::Instance();
    std::vector<std::string> logAtAttach_;
    static inline SetUpOrderTest* watching_ = nullptr;
    static inline AttachSinkFn gameAttachSink_ = nullptr;
};

TEST_F(SetUpOrderTest, CompanionIsDetectedBeforeEitherSinkIsAttachedAtEveryInputLoadedMessage) {
    for (const bool companionLoaded : {false, true}) {
        SCOPED_TRACE(companionLoaded ? "companion loaded" : "no companion");
        StopHost();
        ResetWatchedGame();
        logAtAttach_.clear();
        sim::PluginRig& rig = StartRig();
        if (companionLoaded) {
            rig.LoadCompanion();
        }
        const std::string detection = companionLoaded ? DetectedLine(rig.CompanionModule().Base())
                                                      : std::string("Fixsight is not detected");
        ASSERT_TRUE(rig.Query().accepted);
        ASSERT_TRUE(rig.Load());

        rig.DeliverInputLoaded();
        rig.DeliverInputLoaded();

        // Each message's detection line is in the log before its spell-cast and bow-shot sinks.
        const std::string once = test::LogLines({"Load", detection});
        const std::string twice = test::LogLines({"Load", detection, detection});
        EXPECT_EQ(logAtAttach_, (std::vector<std::string>{once, once, twice, twice}));
        EXPECT_EQ(game_.AttachedSpellCastSinks(), 2u);
        EXPECT_EQ(game_.AttachedBowShotSinks(), 2u);
    }
}

} // namespace
