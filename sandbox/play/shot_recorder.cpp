#include "sandbox/play/shot_recorder.h"

#include <algorithm>

#include "sim/vector_math.h"

namespace sandbox {

ShotRecorder::ShotRecorder(sim::Game& game, Playback& out) : game_(game), out_(out) {
    const auto& actors = game_.Actors();
    byReference_.reserve(actors.size());
    byHandle_.reserve(actors.size());
    for (const sim::Actor* actor : actors) {
        byReference_.emplace(actor->Reference(), actor->Index());
        byHandle_.emplace(actor->Handle(), actor->Index());
    }
}

std::optional<std::size_t> ShotRecorder::ActorOf(const void* reference) const {
    const auto found = byReference_.find(reference);
    return found != byReference_.end() ? std::optional(found->second) : std::nullopt;
}

void ShotRecorder::Begin(const Event& event, ShotKind kind, std::size_t caster, std::size_t spell,
                         bool homingOff, const sim::Companion* companion) {
    shot_ = {};
    shot_.source = event.source;
    shot_.time = game_.Time();
    shot_.kind = kind;
    shot_.spell = spell;
    shot_.caster = caster;
    shot_.sinkAttached = kind == ShotKind::Arrow ? game_.AttachedBowShotSinks() > 0
                                                 : game_.AttachedSpellCastSinks() > 0;
    shot_.homingOff = homingOff;
    if (companion != nullptr) {
        shot_.companionTarget = ActorOf(companion->Target());
    }
    game_.ClearCalls();
}

void ShotRecorder::End(const sim::Projectile* launched) {
    if (launched != nullptr) {
        shot_.projectile = launched->Id();
    }
    if (shot_.kind == ShotKind::Cast) {
        ReadCast();
    }
    ReadScanOfThisShot();
    if (const sim::Actor* target = game_.ProbeTarget()) {
        shot_.steersAt = target->Index();
    }
    game_.ClearCalls();
    out_.shots.push_back(std::move(shot_));
}

void ShotRecorder::ReadCast() {
    const auto& calls = game_.Calls();
    auto find = [&](sim::GameFn fn) {
        return std::find_if(calls.begin(), calls.end(),
                            [fn](const sim::GameCall& call) { return call.fn == fn; });
    };
    const auto form = find(sim::GameFn::LookupFormById);
    const auto cast = find(sim::GameFn::RuntimeDynamicCast);
    if (form == calls.end()) {
        shot_.castReach = CastReach::NotLookedUp;
    } else if (form->answer == 0) {
        shot_.castReach = CastReach::NoForm;
    } else if (cast == calls.end() || cast->answer == 0) {
        shot_.castReach = CastReach::NotASpell;
    } else {
        shot_.castReach = CastReach::Spell;
    }
}

void ShotRecorder::ReadScanOfThisShot() {
    const auto& calls = game_.Calls();
    if (!Scanned(calls)) {
        return;
    }
    const auto& actors = game_.Actors();
    const sim::Vec3 player = actors.front()->Position();
    const std::vector<HandleVerdict> verdicts =
        ReadScan(calls, game_.ActorListHandles(), out_.actors.front().handle);
    shot_.candidates.reserve(verdicts.size());
    for (const HandleVerdict& v : verdicts) {
        Candidate candidate;
        candidate.verdict = v.verdict;
        candidate.actor = v.handle;
        if (const auto found = byHandle_.find(v.handle); found != byHandle_.end()) {
            candidate.isActor = true;
            candidate.actor = static_cast<std::uint32_t>(found->second);
            if (v.verdict != Verdict::SkippedHandle) {
                candidate.measured = true;
                candidate.distance = sim::Distance(player, actors[found->second]->Position());
            }
        }
        shot_.candidates.push_back(candidate);
    }
}

} // namespace sandbox
