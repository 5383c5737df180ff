/*
 * Plays a scenario against a plug-in and gathers everything the run produced into a Playback. Play
 * copies the scenario and runs a TimelinePlayer on the process-wide game: Run resets the game,
 * builds the world, captures standard output and loads the plug-in through a rig, the companion
 * first when the scenario has one. It then steps the game, firing each event before the step
 * nearest its time and moving the game's calls and the log lines into the playback as it goes.
 * Once the rig is gone it takes the last log and calls, then collects end positions and projectile
 * traces. Playback's indexes map references and handles to positions in its actor list.
 */
#include "sandbox/playback.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "sandbox/plugin_session.h"
#include "sandbox/stdout_capture.h"
#include "sim/companion.h"
#include "sim/plugin_rig.h"

namespace sandbox {
namespace {

std::uintptr_t Address(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// The log prints pointers as 16 upper-case hexadecimal digits. They change from run to run, so the
// report names the ones it knows and hides the rest.
std::string NameAddresses(std::string line, std::uintptr_t companionBase) {
    // Zero-padded to exactly 16 upper-case digits, the form the log prints.
    auto hex = [](std::uintptr_t value) {
        char text[17];
        std::snprintf(text, sizeof text, "%016" PRIXPTR, value);
        return std::string(text);
    };
    const std::pair<std::string, std::string> known[] = {
        {hex(companionBase + sim::Companion::kTargetOffset), "<fixsight.dll base + 0x367F8>"},
        {hex(companionBase), "<fixsight.dll base>"},
    };
    // Without a companion base the named pass is skipped and only the generic pass runs.
    if (companionBase != 0) {
        for (const auto& [digits, name] : known) {
            // Every occurrence is replaced; each search restarts from the front of the edited
            // line.
            for (auto at = line.find(digits); at != std::string::npos; at = line.find(digits)) {
                line.replace(at, digits.size(), name);
            }
        }
    }
    // Runs of exactly 16 upper-case hex digits become <address>; shorter or longer runs stay. i
    // goes one past the end so a run that ends the line is closed too.
    std::size_t run = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        // Lower-case letters break a run, so "abcdef0123456789" stays as it is.
        const bool digit = i < line.size() && std::isxdigit(static_cast<unsigned char>(line[i])) &&
                           !std::islower(static_cast<unsigned char>(line[i]));
        if (digit) {
            ++run;
            continue;
        }
        if (run == 16) {
            line.replace(i - run, run, "<address>");
            // i lands on the character that ended the run, now just past the 9-character name: a
            // run at 4..19 ends at i = 20, is replaced from 4 and gives i = 13; that character is
            // known not to be a digit, so ++i moves on.
            i = i - run + 9;
        }
        run = 0;
    }
    return line;
}

class TimelinePlayer {
public:
    // game_ is the process-wide game; Run resets it.
    TimelinePlayer(const Scenario& scenario, Playback& out)
        : scenario_(scenario), out_(out), game_(sim::Game::Instance()) {}

    void Run(const std::string& pluginPath, const PlaybackProgress& progress) {
        // Points at the caller's callback, which outlives Run.
        progress_ = &progress;
        game_.Reset();
        game_.SetTimeStep(scenario_.timeStep);
        BuildWorld();

        // The capture outlives the rig, so what the plug-in prints while unloading is still
        // caught; capture_ points at this local only while Run lasts.
        StdoutCapture capture;
        capture_ = &capture;
        PluginSession session(pluginPath);
        {
            // The rig is destroyed at the end of this block, before the final TakeLog and
            // TakeCalls.
            sim::PluginRig rig(session.ModulePath());
            rig_ = &rig;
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
            // Cleared because the rig and its companion go with this block.
            companion_ = nullptr;
            rig_ = nullptr;
        }
        // Taken before capture_ is cleared, since TakeLog does nothing once it is null.
        TakeLog();
        capture_ = nullptr;
        // Calls made while the plug-in was unloaded are kept too.
        TakeCalls();
        // Reads the game as the run left it.
        Collect();
    }

private:
    void BuildWorld() {
        sim::Actor& player = game_.Player();
        player.SetPosition(scenario_.player.position);
        // actors_[0] is the player and scenario actor k is at k + 1; trace.desc and Cast's
        // fallback rely on this.
        actors_.push_back(&player);
        // The actor list is set once: adding listed actors one by one would copy it each time.
        std::vector<std::uint32_t> handles = game_.ActorListHandles();
        handles.reserve(handles.size() + scenario_.actors.size() +
                        scenario_.unresolvedHandles.size());
        for (const sim::ActorDesc& desc : scenario_.actors) {
            sim::ActorDesc unlisted = desc;
            // Added unlisted so AddActor does not extend the list; listing is done once below.
            unlisted.inActorList = false;
            sim::Actor& actor = game_.AddActor(unlisted);
            actors_.push_back(&actor);
            if (desc.inActorList) {
                handles.push_back(actor.Handle());
            }
        }
        // Unresolved handles go after every actor's handle.
        handles.insert(handles.end(), scenario_.unresolvedHandles.begin(),
                       scenario_.unresolvedHandles.end());
        game_.SetActorListHandles(std::move(handles));
        for (const SpellSetup& spell : scenario_.spells) {
            game_.AddSpell(spell.desc);
        }
        out_.actors.reserve(actors_.size());
        for (std::size_t i = 0; i < actors_.size(); ++i) {
            // With duplicate names emplace keeps the first index.
            byName_.emplace(actors_[i]->Name(), i);
        }
        for (std::size_t i = 0; i < actors_.size(); ++i) {
            const sim::Actor* actor = actors_[i];
            ActorTrace trace;
            trace.name = actor->Name();
            trace.handle = actor->Handle();
            // Kept as a number, so the playback can map references back to actors.
            trace.reference = Address(actor->Reference());
            // The scenario's own description: it says whether the actor is listed.
            trace.desc = i == 0 ? actor->Desc() : scenario_.actors[i - 1];
            trace.start = actor->Position();
            out_.actors.push_back(std::move(trace));
        }
        // Built after every actor is in place; ActorByReference and ActorByHandle depend on it.
        out_.IndexActors();
        out_.skippedHandle = game_.Player().Handle();
    }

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
            // Reported only when a callback is set; a zero duration reports 1.0 instead of
            // dividing by zero.
            if (*progress_) {
                (*progress_)(scenario_.duration > 0.0 ? now / scenario_.duration : 1.0);
            }
            // Ends at the step nearest the duration: with duration 1.0 and dt 0.1, any now from
            // 0.95 on stops after that step's events and log.
            if (now >= scenario_.duration - dt * 0.5) {
                break;
            }
            // Where this step's calls begin in out_.calls, counting those the game still holds.
            out_.stepBegins.push_back(CallCount());
            game_.Step();
            // Checked right after the step, while each hit actor still stands where it was hit.
            NoteHits();
            TakeCalls();
        }
    }

    // The game's record is moved out step by step, so that it is never held twice.
    std::size_t CallCount() const { return out_.calls.size() + game_.Calls().size(); }
    // Copied, then cleared in the game, so each call lands in out_.calls once and CallCount stays
    // continuous.
    void TakeCalls() {
        const auto& calls = game_.Calls();
        out_.calls.insert(out_.calls.end(), calls.begin(), calls.end());
        game_.ClearCalls();
    }

    // Where the actor stood when a projectile hit it: actors move before projectiles in a step,
    // so until the next step it stands where it was hit.
    void NoteHits() {
        const auto& projectiles = game_.Projectiles();
        // Projectiles launched since the last step are added as flying.
        flying_.resize(projectiles.size(), true);
        hitPositions_.resize(projectiles.size());
        for (std::size_t i = 0; i < projectiles.size(); ++i) {
            // Each projectile is noted once, on the first step it is seen no longer flying.
            if (!flying_[i]) {
                continue;
            }
            const sim::Projectile& p = *projectiles[i];
            if (p.State() == sim::ProjectileState::Flying) {
                continue;
            }
            flying_[i] = false;
            // A projectile that stopped without hitting an actor keeps a default position.
            if (p.HitActor() != nullptr) {
                hitPositions_[i] = p.HitActor()->Position();
            }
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
            // The press starts at zero held time; ContinuePress sends the rest on later steps.
            press_ = {event.at, event.hold};
            Control(1.0f, 0.0f);
            break;
        case EventType::Companion:
            SetCompanionTarget(event.companionTarget);
            break;
        }
    }

    // Every update while the control is held brings an event with the time held so far; the last
    // one, at release, carries no press.
    void ContinuePress(double now) {
        if (!press_) {
            return;
        }
        const double held = now - press_->start;
        // E.g. hold 0.3, dt 0.1, start 1.0: at 1.1 and 1.2 the held times 0.1 and 0.2 are under
        // 0.25 and send presses; at 1.3 the release carries hold 0.3.
        if (held < press_->hold - scenario_.timeStep * 0.5) {
            Control(1.0f, static_cast<float>(held));
        } else {
            Control(0.0f, static_cast<float>(press_->hold));
            press_.reset();
        }
    }

    // The toggle shows one notification each time it switches homing, which starts on.
    void Control(float pressValue, float holdTime) {
        // The game's list is not cleared here, so only notifications this control added are
        // counted.
        const std::size_t before = game_.Notifications().size();
        game_.SendControl(pressValue, holdTime);
        const auto& shown = game_.Notifications();
        for (std::size_t i = before; i < shown.size(); ++i) {
            out_.notifications.push_back({game_.Time(), shown[i]});
            // Each notification flips homing, starting from on (homingOff_ false).
            homingOff_ = !homingOff_;
        }
    }

    ShotTrace BeginShot(const Event& event, ShotKind kind, std::size_t caster) {
        ShotTrace shot;
        shot.source = event.source;
        shot.time = game_.Time();
        shot.kind = kind;
        shot.caster = caster;
        // The list and every actor's position as they stood before dispatch.
        shot.listHandles = game_.ActorListHandles();
        for (const sim::Actor* actor : actors_) {
            shot.positions.push_back(actor->Position());
        }
        shot.sinkAttached = kind == ShotKind::Arrow ? game_.AttachedBowShotSinks() > 0
                                                    : game_.AttachedSpellCastSinks() > 0;
        shot.homingOff = homingOff_;
        shot.companionLoaded = companion_ != nullptr;
        if (companion_ != nullptr) {
            // Empty when the companion's target is none of the playback's actors.
            shot.companionTarget = out_.ActorByReference(Address(companion_->Target()));
        }
        // With callsEnd, bounds in out_.calls the calls made during this shot.
        shot.callsBegin = CallCount();
        return shot;
    }

    void EndShot(ShotTrace shot, const sim::Projectile* projectile) {
        shot.callsEnd = CallCount();
        if (projectile != nullptr) {
            // A projectile is launched after its event; the plug-in made no call in between.
            shot.projectile = projectile->Id();
            // Collect pairs the i-th entry with the game's i-th projectile.
            projectileShots_.push_back(out_.shots.size());
        }
        out_.shots.push_back(std::move(shot));
    }

    void Shoot(const Event& event) {
        ShotTrace shot = BeginShot(event, ShotKind::Arrow, 0);
        sim::Projectile& arrow = game_.ShootArrow(event.direction, event.speed);
        EndShot(std::move(shot), &arrow);
    }

    void Cast(const Event& event) {
        const auto named = byName_.find(event.caster);
        // An unknown caster falls back to index 0, the player.
        const std::size_t caster = named != byName_.end() ? named->second : 0;
        std::uint32_t formId = 0;
        // A repeated spell name takes the last match; no match leaves formId at 0.
        for (const SpellSetup& spell : scenario_.spells) {
            if (spell.name == event.spell) {
                formId = spell.desc.formId;
            }
        }
        ShotTrace shot = BeginShot(event, ShotKind::Cast, caster);
        shot.spell = event.spell;
        const sim::Projectile* missile = nullptr;
        // A missile cast launches a projectile to record; a plain cast launches none.
        if (event.missile) {
            missile =
                &game_.CastSpellMissile(*actors_[caster], formId, event.direction, event.speed);
        } else {
            game_.CastSpell(actors_[caster]->Reference(), formId);
        }
        EndShot(std::move(shot), missile);
    }

    void SetCompanionTarget(const std::optional<std::string>& name) {
        void* target = nullptr;
        if (name) {
            // An absent or unknown name sets a null target.
            if (const auto named = byName_.find(*name); named != byName_.end()) {
                target = actors_[named->second]->Reference();
            }
        }
        rig_->SetCompanionTarget(target);
    }

    void TakeLog() {
        // Null outside the span of Run's capture.
        if (capture_ == nullptr) {
            return;
        }
        const std::string text = capture_->Take();
        std::size_t begin = 0;
        // Splits on line feeds and stamps each line with the current game time; a trailing piece
        // without one is taken as a whole line, so a line printed across two takes becomes two
        // entries.
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos) {
                end = text.size();
            }
            out_.log.push_back(
                {game_.Time(), NameAddresses(text.substr(begin, end - begin), companionBase_)});
            begin = end + 1;
        }
    }

    void Collect() {
        for (std::size_t i = 0; i < actors_.size(); ++i) {
            // out_.actors and actors_ share their order, both built in BuildWorld.
            out_.actors[i].end = actors_[i]->Position();
        }
        const auto& projectiles = game_.Projectiles();
        for (std::size_t i = 0; i < projectiles.size(); ++i) {
            const sim::Projectile& p = *projectiles[i];
            ProjectileTrace trace;
            trace.id = p.Id();
            trace.projectileClass = p.Class();
            trace.shot = projectileShots_[i];
            trace.object = Address(p.Object());
            trace.track = p.Track();
            const ShotTrace& shot = out_.shots[trace.shot];
            trace.launchTime = shot.time;
            // The caster's position at the shot, raised by the launch height; an arrow's caster is
            // 0, the player.
            trace.launch = shot.positions[shot.caster];
            trace.launch.z += sim::Game::kLaunchHeight;
            trace.state = p.State();
            if (p.HitActor() != nullptr) {
                trace.hitActor = out_.ActorByReference(Address(p.HitActor()->Reference()));
                trace.hitTime = p.HitTime();
                trace.hitActorPosition =
                    i < hitPositions_.size() ? hitPositions_[i] : p.HitActor()->Position();
            }
            trace.updates = p.Updates();
            out_.projectiles.push_back(std::move(trace));
        }
    }

    struct Press {
        double start;
        double hold;
    };

    const Scenario& scenario_;
    Playback& out_;
    sim::Game& game_;
    std::vector<sim::Actor*> actors_;
    std::unordered_map<std::string, std::size_t> byName_; // index in actors_
    std::vector<std::size_t> projectileShots_;            // for each projectile, in launch order
    sim::PluginRig* rig_ = nullptr;
    sim::Companion* companion_ = nullptr;
    std::uintptr_t companionBase_ = 0;
    StdoutCapture* capture_ = nullptr;
    const PlaybackProgress* progress_ = nullptr;
    std::optional<Press> press_;
    bool homingOff_ = false;
    std::vector<bool> flying_;            // per projectile: not yet seen hit or gone
    std::vector<sim::Vec3> hitPositions_; // per projectile: where the actor it hit stood
};

} // namespace

void Playback::IndexActors() {
    // Rebuilt from scratch, so it can be called again after the actor list changes.
    byReference_.clear();
    byHandle_.clear();
    byReference_.reserve(actors.size());
    byHandle_.reserve(actors.size());
    for (std::size_t i = 0; i < actors.size(); ++i) {
        // The first actor of a value keeps it, as a search from the front would find it.
        if (actors[i].reference != 0) {
            byReference_.emplace(actors[i].reference, i);
        }
        // Every handle is indexed, the first actor of a repeated handle keeping it.
        byHandle_.emplace(actors[i].handle, i);
    }
}

std::optional<std::size_t> Playback::ActorByReference(std::uintptr_t reference) const {
    const auto found = byReference_.find(reference);
    return found != byReference_.end() ? std::optional(found->second) : std::nullopt;
}

std::optional<std::size_t> Playback::ActorByHandle(std::uint32_t handle) const {
    const auto found = byHandle_.find(handle);
    return found != byHandle_.end() ? std::optional(found->second) : std::nullopt;
}

Playback Play(const Scenario& scenario, const std::string& pluginPath,
              const PlaybackProgress& progress) {
    Playback playback;
    // The playback holds its own copy; the player reads the caller's scenario, which outlives the
    // call.
    playback.scenario = scenario;
    TimelinePlayer(scenario, playback).Run(pluginPath, progress);
    return playback;
}

} // namespace sandbox
