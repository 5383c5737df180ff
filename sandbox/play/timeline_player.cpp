// Playing a scenario: its world built in the simulated game, the plug-in loaded through the host
// double exactly as the game would load it, then the timeline driven update by update, each event
// before the update nearest to its time.

#include <memory>
#include <string_view>
#include <unordered_set>

#include "sandbox/play/flight_recorder.h"
#include "sandbox/play/log_lines.h"
#include "sandbox/play/playback.h"
#include "sandbox/play/plugin_session.h"
#include "sandbox/play/shot_recorder.h"
#include "sandbox/play/stdout_capture.h"
#include "sim/companion.h"
#include "sim/plugin_rig.h"

namespace sandbox {
namespace {

class TimelinePlayer {
public:
    explicit TimelinePlayer(Playback& out)
        : scenario_(out.scenario), out_(out), game_(sim::Game::Instance()) {}

    void Run(const Modules& modules, const PlaybackProgress& progress) {
        progress_ = &progress;
        game_.Reset();
        game_.SetTimeStep(scenario_.timeStep);
        game_.SetKeepTracks(false); // the flights are taken step by step
        BuildWorld();
        ShotRecorder shots(game_, out_);
        FlightRecorder flights(game_, out_);
        shots_ = &shots;
        flights_ = &flights;

        StdoutCapture capture;
        capture_ = &capture;
        PluginSession session(modules, scenario_.companion.has_value());
        {
            sim::PluginRig rig(session.ModulePath(), session.CompanionPath());
            rig_ = &rig;
            session.Loaded(rig.HostDouble().Export("SKSEPlugin_Query"));
            if (scenario_.companion) {
                // Loaded before any message: the plug-in looks for it at the data-loaded message.
                companion_ = &rig.LoadCompanion();
                companionBase_ = companion_->Base();
                SetCompanionTarget(scenario_.companion->target);
            }
            // As the real host does: a plug-in that declines the query is not loaded.
            if (rig.Query().accepted) {
                rig.Load();
            }
            TakeLog();
            PlayTimeline();
            companion_ = nullptr;
            rig_ = nullptr;
        }
        TakeLog();
        capture_ = nullptr;
        for (std::size_t i = 0; i < out_.actors.size(); ++i) {
            out_.actors[i].end = game_.Actors()[i]->Position();
        }
    }

private:
    // ----- The world ---------------------------------------------------------------------------

    void BuildWorld() {
        sim::Actor& player = game_.Player();
        player.SetPosition(scenario_.player.position);
        out_.player = player.Desc();
        // The actor list is set once: adding listed actors one by one would copy it each time.
        std::vector<std::uint32_t> handles = game_.ActorListHandles();
        handles.reserve(handles.size() + scenario_.actors.size() +
                        scenario_.unresolvedHandles.size());
        out_.actors.reserve(scenario_.actors.size() + 1);
        out_.actors.push_back({player.Handle(), player.Position(), {}});
        for (const sim::ActorDesc& desc : scenario_.actors) {
            sim::ActorDesc unlisted = desc;
            unlisted.inActorList = false;
            sim::Actor& actor = game_.AddActor(unlisted);
            if (desc.inActorList) {
                handles.push_back(actor.Handle());
            }
            // The scenario's own description: it says whether the actor is listed.
            out_.actors.push_back({actor.Handle(), actor.Position(), {}});
        }
        NameTheActorsTheTimelineNames();
        handles.insert(handles.end(), scenario_.unresolvedHandles.begin(),
                       scenario_.unresolvedHandles.end());
        game_.SetActorListHandles(std::move(handles));
        for (std::size_t i = 0; i < scenario_.spells.size(); ++i) {
            game_.AddSpell(scenario_.spells[i].desc);
            spells_.emplace(scenario_.spells[i].name, i);
        }
    }

    // The actors that the companion and the timeline name, by name: only those, since a world may
    // hold many more.
    void NameTheActorsTheTimelineNames() {
        std::unordered_set<std::string_view> named;
        if (scenario_.companion && scenario_.companion->target) {
            named.insert(*scenario_.companion->target);
        }
        for (const Event& event : scenario_.timeline) {
            named.insert(event.caster);
            if (event.companionTarget) {
                named.insert(*event.companionTarget);
            }
        }
        for (std::size_t i = 0; i < scenario_.actors.size(); ++i) {
            if (named.count(scenario_.actors[i].name) != 0) {
                byName_.emplace(scenario_.actors[i].name, i + 1);
            }
        }
    }

    // ----- The timeline ------------------------------------------------------------------------

    void PlayTimeline() {
        const double dt = scenario_.timeStep;
        std::size_t next = 0;
        for (;;) {
            const double now = game_.Time();
            ContinuePress(now);
            // Each event runs before the update nearest to its time.
            while (next < scenario_.timeline.size() &&
                   scenario_.timeline[next].at <= now + dt * 0.5) {
                const Event& event = scenario_.timeline[next];
                out_.events.push_back({event.source, event.at, now});
                Fire(event);
                ++next;
            }
            TakeLog();
            if (*progress_) {
                (*progress_)(scenario_.duration > 0.0 ? now / scenario_.duration : 1.0);
            }
            if (now >= scenario_.duration - dt * 0.5) {
                break;
            }
            out_.stepTimes.push_back(now);
            // What an update did, the game keeps with the update: its calls are not needed.
            game_.SetRecording(false);
            game_.Step();
            game_.SetRecording(true);
            flights_->TakeStep();
        }
    }

    void Fire(const Event& event) {
        switch (event.type) {
        case EventType::Message:
            rig_->Deliver(event.message);
            break;
        case EventType::Shoot:
            Shoot(event);
            break;
        case EventType::Cast:
            Cast(event);
            break;
        case EventType::Press:
            press_ = {event.at, event.hold};
            Control(1.0f, 0.0f);
            break;
        case EventType::Companion:
            SetCompanionTarget(event.companionTarget);
            break;
        }
        game_.ClearCalls();
    }

    // ----- The toggle control ------------------------------------------------------------------

    // Every update while the control is held brings an event with the time held so far; the last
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

    // ----- Shots and casts ---------------------------------------------------------------------

    void Shoot(const Event& event) {
        shots_->Begin(event, ShotKind::Arrow, 0, 0, homingOff_, companion_);
        sim::Projectile& arrow = game_.ShootArrow(event.direction, event.speed);
        Launched(&arrow);
    }

    void Cast(const Event& event) {
        const auto named = byName_.find(event.caster);
        const std::size_t caster = named != byName_.end() ? named->second : 0;
        const std::size_t spell = spells_.at(event.spell);
        const std::uint32_t formId = scenario_.spells[spell].desc.formId;
        shots_->Begin(event, ShotKind::Cast, caster, spell, homingOff_, companion_);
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
        shots_->End(projectile);
        if (projectile != nullptr) {
            flights_->Launch(*projectile, out_.shots.size() - 1);
        }
    }

    // ----- The companion and the log -----------------------------------------------------------

    void SetCompanionTarget(const std::optional<std::string>& name) {
        void* target = nullptr;
        if (name) {
            if (const auto named = byName_.find(*name); named != byName_.end()) {
                target = game_.Actors()[named->second]->Reference();
            }
        }
        rig_->SetCompanionTarget(target);
    }

    void TakeLog() {
        if (capture_ != nullptr) {
            AppendLogLines(capture_->Take(), game_.Time(), companionBase_, out_.log);
        }
    }

    struct Press {
        double start;
        double hold;
    };

    const Scenario& scenario_;
    Playback& out_;
    sim::Game& game_;
    std::unordered_map<std::string_view, std::size_t> byName_; // index in the game's actors
    std::unordered_map<std::string, std::size_t> spells_;      // index in the scenario's spells
    ShotRecorder* shots_ = nullptr;
    FlightRecorder* flights_ = nullptr;
    sim::PluginRig* rig_ = nullptr;
    sim::Companion* companion_ = nullptr;
    std::uintptr_t companionBase_ = 0;
    StdoutCapture* capture_ = nullptr;
    const PlaybackProgress* progress_ = nullptr;
    std::optional<Press> press_;
    bool homingOff_ = false;
};

} // namespace

double Playback::LaunchTime(const FlightRecord& flight) const {
    return shots[flight.shot].time;
}

double Playback::UpdateBegins(const FlightRecord& flight, std::size_t u) const {
    return stepTimes[flight.firstStep + u];
}

double Playback::UpdateEnds(const FlightRecord& flight, std::size_t u) const {
    return UpdateBegins(flight, u) + scenario.timeStep;
}

const FlightRecord* Playback::FlightOf(const ShotRecord& shot) const {
    if (!shot.projectile) {
        return nullptr;
    }
    // Projectiles are numbered from 1 in launch order, and every one is kept.
    const auto index = static_cast<std::size_t>(*shot.projectile - 1);
    return index < projectiles.size() ? &projectiles[index] : nullptr;
}

Playback Play(Scenario scenario, const Modules& modules, const PlaybackProgress& progress) {
    Playback playback;
    playback.scenario = std::move(scenario);
    TimelinePlayer(playback).Run(modules, progress);
    return playback;
}

void ReleasePlayedWorld() {
    sim::Game::Instance().Reset();
}

} // namespace sandbox
