/*
 * Records one bow shot or spell cast into the playback by watching the game's calls between Begin
 * and End. The constructor resolves each entry of the game's actor list to an actor index once, by
 * handle. Begin snapshots the game as the shot finds it, starts a fresh ScanReader and makes the
 * recorder the game's call observer. Called notes the first form lookup and first dynamic cast,
 * and passes every call to the scan, whose verdicts Settle turns into candidates with distances
 * from the player. End detaches the observer, classifies a cast, settles what the scan still holds
 * and appends the shot to out_.shots; each Begin must be followed by its End.
 */
#include "sandbox/play/shot_recorder.h"

#include <unordered_map>

#include "sim/vector_math.h"

namespace sandbox {

ShotRecorder::ShotRecorder(sim::Game& game, Playback& out) : game_(game), out_(out) {
    // Handle to game index, built once so that resolving the list costs one lookup per entry.
    std::unordered_map<std::uint32_t, std::size_t> byHandle;
    byHandle.reserve(game_.Actors().size());
    for (const sim::Actor* actor : game_.Actors()) {
        byHandle.emplace(actor->Handle(), actor->Index());
    }
    // entryActors_ follows the list's order, so a verdict's entry indexes it directly; a handle no
    // actor holds maps to nullopt. The list is read only here, so it must be complete at
    // construction.
    for (const std::uint32_t handle : game_.ActorListHandles()) {
        const auto found = byHandle.find(handle);
        entryActors_.push_back(found != byHandle.end() ? std::optional(found->second)
                                                       : std::nullopt);
    }
}

ShotRecorder::~ShotRecorder() {
    // Detaches even if a shot is still open, so the game never calls back into a destroyed
    // recorder.
    game_.SetCallObserver(nullptr);
}

std::optional<std::size_t> ShotRecorder::ActorOf(const void* reference) const {
    const sim::Actor* actor = game_.ActorOfReference(reference);
    return actor != nullptr ? std::optional(actor->Index()) : std::nullopt;
}

void ShotRecorder::Begin(const Event& event, ShotSink sink, std::size_t caster, std::size_t spell,
                         bool homingOff, const sim::Companion* companion) {
    // Clears everything left from the previous shot, candidates and projectile included.
    shot_ = {};
    shot_.source = event.source;
    shot_.time = game_.Time();
    shot_.sink = sink;
    shot_.spell = spell;
    shot_.caster = caster;
    // Counted before the event is dispatched, so it reflects the sinks the shot found attached.
    shot_.sinkAttached = sink == ShotSink::BowShot ? game_.AttachedBowShotSinks() > 0
                                                   : game_.AttachedSpellCastSinks() > 0;
    shot_.homingOff = homingOff;
    if (companion != nullptr) {
        shot_.companionTarget = ActorOf(companion->Target());
    }
    // Distances are measured from this snapshot, not from where the player stands when a verdict
    // settles.
    player_ = game_.Actors().front()->Position();
    // A new scan for each shot, given the current list and the first recorded actor's handle.
    scan_.emplace(game_.ActorListHandles(), out_.actors.front().handle);
    formFound_.reset();
    castFound_.reset();
    // The record starts empty, so only this shot's calls are made while observing.
    game_.ClearCalls();
    game_.SetCallObserver(this);
}

void ShotRecorder::Called(const sim::GameCall& call) {
    // Only the first answer of each kind is kept; later lookups in the same dispatch are ignored.
    if (call.fn == sim::GameFn::LookupFormById && !formFound_) {
        formFound_ = call.answer;
    } else if (call.fn == sim::GameFn::RuntimeDynamicCast && !castFound_) {
        castFound_ = call.answer;
    }
    // The scan may settle any number of handles on one call, each through Settle.
    scan_->Take(call, [this](const HandleVerdict& v) { Settle(v); });
}

// A handle's verdict as a candidate of the shot, measured while the game still holds the actor
// where the scan saw it.
void ShotRecorder::Settle(const HandleVerdict& v) {
    if (shot_.candidates.empty()) { // a scan settles every listed handle
        shot_.candidates.reserve(game_.ActorListHandles().size());
    }
    Candidate candidate;
    candidate.verdict = v.verdict;
    candidate.actor = v.handle;
    // An entry whose handle no actor held stays a raw handle, with isActor false and no distance.
    if (const std::optional<std::size_t> actor = entryActors_[v.entry]) {
        candidate.isActor = true;
        // For a resolved entry the field holds the actor's index instead of its handle; isActor
        // tells the two apart.
        candidate.actor = static_cast<std::uint32_t>(*actor);
        // A skipped handle is kept as a candidate but gets no distance.
        if (v.verdict != Verdict::SkippedHandle) {
            candidate.measured = true;
            // Where the scan just read it, when it looked it up.
            const sim::Vec3 at = v.reference != nullptr ? game_.ReferencePosition(v.reference)
                                                        : game_.Actors()[*actor]->Position();
            candidate.distance = sim::Distance(player_, at);
        }
    }
    shot_.candidates.push_back(candidate);
}

void ShotRecorder::End(const sim::Projectile* launched) {
    game_.SetCallObserver(nullptr);
    if (launched != nullptr) {
        shot_.projectile = launched->Id();
    }
    if (shot_.sink == ShotSink::SpellCast) {
        // E.g. no lookup gives NotLookedUp; a lookup answered 0 gives NoForm; a nonzero form with
        // no cast, or a cast answered 0, gives NotASpell; both nonzero give Spell.
        shot_.castReach = !formFound_                       ? CastReach::NotLookedUp
                          : *formFound_ == 0                ? CastReach::NoForm
                          : !castFound_ || *castFound_ == 0 ? CastReach::NotASpell
                                                            : CastReach::Spell;
    }
    // Verdicts the scan still holds are settled here, after the observer is off, and only if the
    // scan ran.
    if (scan_->Scanned()) {
        scan_->Finish([this](const HandleVerdict& v) { Settle(v); });
    }
    // Asked after dispatch and launch, so it names whom the plug-in would steer at now.
    if (const sim::Actor* target = game_.ProbeTarget()) {
        shot_.steersAt = target->Index();
    }
    game_.ClearCalls();
    // shot_ is moved out; the next Begin resets it.
    out_.shots.push_back(std::move(shot_));
}

} // namespace sandbox
