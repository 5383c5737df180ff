#include "bench/plugin_world.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace bench {
namespace {

// Standard output goes nowhere while one lives: the plug-in prints every log line.
class QuietOutput {
public:
    QuietOutput() {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietOutput() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int saved_;
};

} // namespace

PluginWorld::PluginWorld(bool withPlugin) : game_(sim::Game::Instance()) {
    game_.Reset();
    if (withPlugin) {
        // Without a documents folder the plug-in runs on without a log file.
        unsetenv("HOME");
        QuietOutput quiet;
        sim::PluginRig& rig = rig_.emplace();
        rig.LoadCompanion();
        rig.Start(); // a refusal ends the run with the rig's text
    }
    game_.SetRecording(false);
    game_.SetPhysics(false);
}

PluginWorld::~PluginWorld() {
    {
        QuietOutput quiet;
        rig_.reset();
    }
    game_.Reset(); // the tables would still lead into the unloaded module
}

void PluginWorld::Target(const sim::Actor* actor) {
    if (rig_) {
        rig_->AimAt(actor != nullptr ? actor->Reference() : nullptr);
    } else {
        game_.DispatchBowShotEvent(nullptr); // no sink attached: the same game work
    }
}

void* BuildScene(PluginWorld& world, const sim::SteeringScene& scene) {
    sim::Game& game = world.Game();
    // The rig reads the toggle's notification, which the game keeps only while recording.
    game.SetRecording(true);
    const sim::PlacedScene placed = sim::PlaceSteeringScene(world.Rig(), scene);
    game.ClearCalls();
    game.ClearNotifications();
    game.SetRecording(false);
    return placed.object;
}

void AddScanCandidates(sim::Game& game, std::size_t count) {
    std::vector<std::uint32_t> handles = game.ActorListHandles();
    handles.reserve(handles.size() + count);
    sim::ActorDesc desc;
    desc.hasSceneNode = false;
    desc.nullAimLink = true;
    desc.inActorList = false; // listed all at once below
    for (std::size_t i = 0; i < count; ++i) {
        const float distance = 500.0f + static_cast<float>(i % 4096);
        desc.position = {distance, static_cast<float>(i % 7), 0.0f};
        handles.push_back(game.AddActor(desc).Handle());
    }
    game.SetActorListHandles(std::move(handles));
}

} // namespace bench
