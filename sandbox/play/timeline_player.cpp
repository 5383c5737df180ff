// Playing a scenario: its world built in the simulated game (world_builder.h), the plug-in loaded
// through the host double exactly as the game would load it, then one run of the timeline, step by
// step, each event before the step nearest to its time.

#include <cstdint>
#include <optional>
#include <string>

#include "sandbox/play/flight_recorder.h"
#include "sandbox/play/log_lines.h"
#include "sandbox/play/playback.h"
#include "sandbox/play/plugin_session.h"
#include "sandbox/play/shot_recorder.h"
#include "sandbox/play/stdout_capture.h"
#include "sandbox/play/world_builder.h"
#include "sim/companion.h"
#include "sim/module_loader.h"
#include "sim/plugin_rig.h"

namespace sandbox {
namespace {

// The plug-in's log: what it prints on standard output, taken as lines at the game's time. It
// outlives the plug-in's host, so that what the plug-in prints as it is unloaded is taken too.
class PluginLog {
public:
    PluginLog(const sim::Game& game, std::vector<TimedText>& lines) : game_(game), lines_(lines) {}

    // Addresses in the companion's image are named from its base, also once it is unloaded.
    void NameCompanionAt(std::uintptr_t base) { companionBase_ = base; }
    void Take() { AppendLogLines(capture_.Take(), game_.Time(), companionBase_, lines_); }

private:
    const sim::Game& game_;
    std::vector<TimedText>& lines_;
    StdoutCapture capture_;
    std::uintptr_t companionBase_ = 0;
};

// The actor that the companion is told to hold, by name: none for none, or for a name the world
// does not hold.
const void* CompanionTarget(const std::optional<std::string>& name, const BuiltWorld& world,
                            const sim::Game& game) {
    const std::optional<std::size_t> actor = name ? world.Actor(*name) : std::nullopt;
    return actor ? game.Actors()[*actor]->Reference() : nullptr;
}

// One run of the timeline in a built world, with the plug-in started: everything it drives lives
// at least as long as the run.
class TimelinePlayer {
public:
    TimelinePlayer(sim::Game& game, const BuiltWorld& world, sim::PluginRig& rig,
                   const sim::Companion* companion, PluginLog& log, Playback& out)
        : scenario_(out.scenario), out_(out), game_(game), world_(world), rig_(rig),
          companion_(companion), log_(log), shots_(game, out), flights_(game, out) {}

    void Play(const PlaybackProgress& progress) {
        const double dt = scenario_.timeStep;
        std::size_t next = 0;
        for (;;) {
            const double now = game_.Time();
            ContinuePress(now);
            // Each event runs before the step nearest to its time.
            while (next < scenario_.timeline.size() &&
                   scenario_.timeline[next].at <= now + dt * 0.5) {
                const Event& event = scenario_.timeline[next];
                out_.events.push_back({event.source, event.at, now});
                Fire(event);
                ++next;
            }
            log_.Take();
            if (progress) {
                progress(scenario_.duration > 0.0 ? now / scenario_.duration : 1.0);
            }
            if (now >= scenario_.duration - dt * 0.5) {
                break;
            }
            out_.stepTimes.push_back(now);
            // What an update did, the game keeps with the update: its calls are not needed.
            game_.SetRecording(false);
            game_.Step();
            game_.SetRecording(true);
            flights_.TakeStep();
        }
    }

private:
    void Fire(const Event& event) {
        switch (event.type) {
        case EventType::Message:
            rig_.Deliver(event.message);
            break;
        case EventType::Shoot:
            ShootBow(event);
            break;
        case EventType::Cast:
            Cast(event);
            break;
        case EventType::Press:
            press_ = {event.at, event.hold};
            Control(1.0f, 0.0f);
            break;
        case EventType::Companion:
            rig_.SetCompanionTarget(CompanionTarget(event.companionTarget, world_, game_));
            break;
        }
        game_.ClearCalls();
    }

    // ----- The toggle control ------------------------------------------------------------------

    // Every step while the control is held brings an event with the time held so far; the last
    // one, at release, carries no press.
    void ContinuePress(double now) {
        if (!press_) {
            return;
        }
        const double held = now - press_->start;
        if (held < press_->hold - scenario_.timeStep * 0.5) {
            Control(1.0f, static_cast<float>(held));
        } else {
            Control(0.0f, static_cast<float>(press_->hold));
            press_.reset();
        }
    }

    // The toggle shows one notification each time it switches homing, which starts on: the one
    // place where homing's state is worked out, and recorded with each notification.
    void Control(float pressValue, float holdTime) {
        game_.SendControl(pressValue, holdTime);
        for (const std::string& shown : game_.Notifications()) {
            homingOff_ = !homingOff_;
            out_.notifications.push_back({{game_.Time(), shown}, homingOff_});
        }
        game_.ClearNotifications();
        game_.ClearCalls();
    }

    // ----- Shots: bow shots and spell casts ----------------------------------------------------

    void ShootBow(const Event& event) {
        shots_.Begin(event, ShotSink::BowShot, 0, 0, homingOff_, companion_);
        sim::Projectile& arrow = game_.ShootArrow(event.direction, event.speed);
        Launched(&arrow);
    }

    void Cast(const Event& event) {
        const std::size_t caster = world_.Actor(event.caster).value_or(0);
        const std::size_t spell = world_.spells.at(event.spell);
        const std::uint32_t formId = scenario_.spells[spell].desc.formId;
        shots_.Begin(event, ShotSink::SpellCast, caster, spell, homingOff_, companion_);
        sim::Actor& actor = *game_.Actors()[caster];
        const sim::Projectile* missile = nullptr;
        if (event.missile) {
            missile = &game_.CastSpellMissile(actor, formId, event.direction, event.speed);
        } else {
            game_.CastSpell(actor.Reference(), formId);
        }
        Launched(missile);
    }

    void Launched(const sim::Projectile* projectile) {
        shots_.End(projectile);
        if (projectile != nullptr) {
            flights_.Launch(*projectile, out_.shots.size() - 1);
        }
    }

    struct Press {
        double start;
        double hold;
    };

    const Scenario& scenario_;
    Playback& out_;
    sim::Game& game_;
    const BuiltWorld& world_;
    sim::PluginRig& rig_;
    const sim::Companion* companion_; // none without one in the scenario
    PluginLog& log_;
    ShotRecorder shots_;
    FlightRecorder flights_;
    std::optional<Press> press_;
    bool homingOff_ = false;
};

} // namespace

Playback Play(Scenario scenario, const Modules& modules, const PlaybackProgress& progress) {
    Playback out;
    out.scenario = std::move(scenario);
    sim::Game& game = sim::Game::Instance();
    game.Reset();
    game.SetTimeStep(out.scenario.timeStep);
    game.SetKeepTracks(false); // the flights are taken step by step
    const BuiltWorld world = BuildWorld(game, out);

    PluginLog log(game, out.log);
    PluginSession session(modules, out.scenario.companion.has_value());
    {
        sim::PluginRig rig(session.ModulePath(), session.CompanionPath());
        const sim::Companion* companion = nullptr;
        if (out.scenario.companion) {
            // Loaded before any message: the plug-in looks for it at the input-loaded message.
            companion = &rig.LoadCompanion();
            log.NameCompanionAt(companion->Base());
            rig.SetCompanionTarget(CompanionTarget(out.scenario.companion->target, world, game));
        }
        // As the real host starts it: a plug-in that declines the query is not loaded, and is
        // unloaded at once. Before the query, the plug-in is given its documents folder.
        sim::StartUpSettings startUp;
        startUp.loaded = [&session](void* module) {
            session.Loaded(sim::FindModuleSymbol(module, "SKSEPlugin_Query"));
        };
        rig.StartUp(startUp);
        log.Take();
        TimelinePlayer(game, world, rig, companion, log, out).Play(progress);
    }
    log.Take();
    for (std::size_t i = 0; i < out.actors.size(); ++i) {
        out.actors[i].end = game.Actors()[i]->Position();
    }
    return out;
}

void ReleasePlayedWorld() {
    sim::Game::Instance().Reset();
}

} // namespace sandbox
