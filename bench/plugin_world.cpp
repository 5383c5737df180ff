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

PluginWorld::PluginWorld(bool withPlugin) : game_(sim::Game::Instance()), companion_(false) {
    game_.Reset();
    if (withPlugin) {
        // Without a documents folder the plug-in runs on without a log file.
        unsetenv("HOME");
        QuietOutput quiet;
        companion_.Load();
        sim::Host& host = host_.emplace(sim::PluginModulePath());
        if (!host.Query().accepted || !host.Load()) {
            std::fprintf(stderr, "the plug-in refused to load\n");
            std::abort();
        }
        host.SendMessage(6);
    }
    game_.SetRecording(false);
    game_.SetPhysics(false);
}

PluginWorld::~PluginWorld() {
    {
        QuietOutput quiet;
        host_.reset();
    }
    game_.Reset(); // the tables would still lead into the unloaded module
}

void PluginWorld::Target(const sim::Actor* actor) {
    companion_.SetTarget(actor != nullptr ? actor->Reference() : nullptr);
    game_.DispatchBowShotEvent(nullptr);
}

void PluginWorld::SwitchHomingOff() {
    game_.SendControl(1.0f, 0.0f);
    game_.SendControl(1.0f, 2.5f);
}

SteeringScene SteerableScene() {
    SteeringScene scene;
    scene.target.name = "target";
    scene.target.position = {300.0f, 2000.0f, 0.0f};
    scene.target.inActorList = false; // named by the companion
    scene.projectile.position = {0.0f, 0.0f, 100.0f};
    scene.projectile.velocity = {0.0f, 3000.0f, 0.0f};
    return scene;
}

void* BuildScene(PluginWorld& world, const SteeringScene& scene) {
    sim::Game& game = world.Game();
    const sim::Actor& target = game.AddActor(scene.target);
    world.Target(scene.targetSet ? &target : nullptr);
    if (scene.homingOff) {
        world.SwitchHomingOff();
    }
    sim::Projectile& projectile = game.SpawnProjectile(scene.projectile);
    return scene.nullProjectile ? nullptr : projectile.Object();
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
