/*
 * Turns a Playback into a Report: a line per shot saying why its target was or was not chosen, a
 * line per projectile with its outcome and the spans it steered at each actor, each actor's
 * outcome, and a summary. Builder does all of it in one Build call whose order matters. Projectile
 * fills the steering counts that Actors reads, Actors reads the shot and projectile lines, and
 * Summarise reads the actor outcomes. Shots are taken in order, because each leaves the current
 * target for the next shot that chooses nothing.
 */
#include "sandbox/report.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <unordered_map>

#include "sandbox/call_trace.h"
#include "sandbox/text_format.h"

namespace sandbox {
namespace {

// Gives each scan verdict its wording in a candidate list. Only NotAnActor uses the actor: it
// shows the actor's type code as two hex digits, or 00 when the handle named no actor. A value
// outside the enum gives "?".
std::string VerdictText(Verdict verdict, const ActorTrace* actor) {
    switch (verdict) {
    case Verdict::SkippedHandle:
        return "skipped handle";
    case Verdict::NotLookedUp:
        return "not looked up";
    case Verdict::NoReference:
        return "no reference";
    case Verdict::NotAnActor:
        return "not an actor (type code " + Hex(actor != nullptr ? actor->desc.typeCode : 0, 2) +
               ")";
    case Verdict::Excluded:
        return "excluded";
    case Verdict::ScanExcluded:
        return "scan-excluded";
    case Verdict::Flagged:
        return "flagged 0x40000";
    case Verdict::NotEligible1:
        return "not eligible (test 1)";
    case Verdict::NotEligible2:
        return "not eligible (test 2)";
    case Verdict::PassedEveryCheck:
        return "farther";
    }
    return "?";
}

// What about a spell stops the spell-cast sink, in the scenario's words; empty when nothing does.
std::string SpellFaults(const sim::SpellDesc& desc) {
    // The link faults form a chain: a missing first link hides the second link and the delivery
    // byte, and a missing second link hides the byte. The required field is checked whenever the
    // first link exists.
    std::vector<std::string> faults;
    if (!desc.registered) {
        faults.push_back("its form id leads to no form");
    }
    if (!desc.isSpell) {
        faults.push_back("its form is not a spell");
    }
    if (desc.nullFirstLink) {
        faults.push_back("it has no first linked object");
    } else if (desc.nullSecondLink) {
        faults.push_back("it has no second linked object");
    } else if (desc.requiredByte != 1) {
        faults.push_back("its delivery byte is " + std::to_string(desc.requiredByte) + ", not 1");
    }
    if (!desc.nullFirstLink && desc.requiredField == 0) {
        faults.push_back("its required field is 0");
    }
    // Joins the faults with commas, e.g. "its form is not a spell, its required field is 0".
    std::string text;
    for (const std::string& fault : faults) {
        text += (text.empty() ? "" : ", ") + fault;
    }
    return text;
}

class Builder {
public:
    // steering_ holds one list of SteeringStep per projectile, in the order of
    // playback_.projectiles, so one index serves both. projectileById_ maps a shot's projectile id
    // to that index.
    explicit Builder(const Playback& playback)
        : playback_(playback), steering_(SteeringByUpdate(playback)) {
        for (std::size_t i = 0; i < playback_.projectiles.size(); ++i) {
            projectileById_.emplace(playback_.projectiles[i].id, i);
        }
    }

    // Projectile reads timeStep and duration from report_, so those are copied first. Each shot
    // may leave current_ set for the shots after it, which is why shots run in order.
    Report Build() {
        const Scenario& scenario = playback_.scenario;
        report_.scenario = scenario.name;
        report_.description = scenario.description;
        report_.duration = scenario.duration;
        report_.timeStep = scenario.timeStep;
        report_.log = playback_.log;
        report_.notifications = playback_.notifications;
        Snapped();
        for (std::size_t i = 0; i < playback_.shots.size(); ++i) {
            report_.shots.push_back(Shot(i));
        }
        for (std::size_t i = 0; i < playback_.projectiles.size(); ++i) {
            report_.projectiles.push_back(Projectile(i));
        }
        Actors();
        Summarise();
        return std::move(report_);
    }

private:
    const std::string& Name(std::size_t actor) const { return playback_.actors[actor].name; }

    std::optional<std::size_t> ProjectileIndex(const ShotTrace& shot) const {
        if (!shot.projectile) {
            return std::nullopt;
        }
        const auto found = projectileById_.find(*shot.projectile);
        // A projectile id with no trace gives no index, as if the shot had launched nothing.
        return found != projectileById_.end() ? std::optional(found->second) : std::nullopt;
    }

    // Events are played before the update nearest to their time; those that fell between two
    // updates say so, since their times in the report are the update's.
    void Snapped() {
        for (const PlayedEvent& event : playback_.events) {
            // A tolerance of 1e-9 s keeps floating-point error in update times from reporting
            // every event as moved.
            if (std::fabs(event.playedAt - event.at) <= 1.0e-9) {
                continue;
            }
            report_.snapped.push_back({event.source, event.at, event.playedAt,
                                       "timeline[" + std::to_string(event.source) + "] at " +
                                           Short(event.at) + " s played at " +
                                           Fixed(event.playedAt, 3) + " s, the nearest update"});
        }
    }

    // The target the shot's own projectile steered toward at its first update, when it had one.
    std::optional<std::size_t> FirstSteeringTarget(const ShotTrace& shot) const {
        const auto index = ProjectileIndex(shot);
        if (!index || steering_[*index].empty()) {
            return std::nullopt;
        }
        return steering_[*index].front().target;
    }

    // Tries the causes in a fixed order, and the first that applies decides the line: no sink
    // attached, homing off, a cast whose spell was not looked up, a scan that ran, then the
    // companion's target. Every case except a scan or a companion target reports the target left
    // by earlier shots.
    ShotReport Shot(std::size_t index) {
        const ShotTrace& shot = playback_.shots[index];
        ShotReport line;
        line.number = static_cast<int>(index) + 1;
        line.time = shot.time;
        line.projectile = shot.projectile;
        if (shot.kind == ShotKind::Arrow) {
            line.what = "bow shot";
        } else {
            line.what = "cast of " + shot.spell;
            if (shot.caster != 0) {
                line.what += " by " + Name(shot.caster);
            }
        }

        std::string unchanged;
        std::string brief;
        if (!shot.sinkAttached) {
            unchanged = "no sink of the plug-in is attached yet (no host message 6)";
            brief = "no sink attached";
        } else if (shot.homingOff) {
            unchanged = "homing is off";
            brief = "homing off";
        } else if (shot.kind == ShotKind::Cast && !FormLookedUp(playback_, shot)) {
            // A cast by another actor is explained by its caster; only the player's own cast is
            // put down to the sink not looking the spell up.
            unchanged = shot.caster != 0 ? "the caster is " + Name(shot.caster) + ", not the player"
                                         : "the sink did not look the spell up";
            brief = shot.caster != 0 ? "not the player's cast" : "spell not looked up";
        } else if (ScanRan(playback_, shot)) {
            Nearest(shot, line);
            return line;
        } else {
            // Arrows have no spell, so their faults are empty and a companion target always
            // applies to them.
            const std::string faults = shot.kind == ShotKind::Cast ? SpellFaults(Spell(shot)) : "";
            if (shot.companionTarget && faults.empty()) {
                line.selection = Selection::Companion;
                line.target = Name(*shot.companionTarget);
                line.targetActor = shot.companionTarget;
                // The companion's target becomes the target that later unchanged shots report.
                current_ = line.targetActor;
                line.reason = *line.target +
                              ": the companion's lock-on target, taken without any check; the "
                              "actor list was not read";
                line.brief = *line.target + ", the companion's target";
                return line;
            }
            unchanged =
                faults.empty() ? "the sink chose nothing" : "the spell does not qualify: " + faults;
            brief = faults.empty() ? "nothing chosen" : "spell does not qualify";
        }
        line.selection = Selection::Unchanged;
        // An unchanged shot repeats current_, so shots before the first choice report "none".
        line.targetActor = current_;
        if (current_) {
            line.target = Name(*current_);
        }
        const std::string stays = line.target.value_or("none");
        line.reason = "no choice: " + unchanged + "; the target stays " + stays;
        line.brief = brief + "; target stays " + stays;
        return line;
    }

    // The first scenario spell with the shot's name wins. With no match, a default SpellDesc is
    // returned; it is static so the returned reference stays valid.
    const sim::SpellDesc& Spell(const ShotTrace& shot) const {
        for (const SpellSetup& spell : playback_.scenario.spells) {
            if (spell.name == shot.spell) {
                return spell.desc;
            }
        }
        static const sim::SpellDesc none;
        return none;
    }

    void Nearest(const ShotTrace& shot, ShotReport& line) {
        line.selection = Selection::Nearest;
        const std::vector<HandleVerdict> verdicts = ReadScan(playback_, shot);
        // Distances run from positions[0], the player, to each actor as it stood at the time of
        // the shot.
        auto distance = [&](std::size_t actor) {
            return ScanDistance(shot.positions.front(), shot.positions[actor]);
        };

        // Whom the plug-in chose shows in what its steering consulted next; without a projectile
        // to show it, the nearest actor that passed every check stands in, the earlier of equals
        // as the plug-in keeps it.
        std::optional<std::size_t> chosen = FirstSteeringTarget(shot);
        bool inferred = false;
        if (!chosen) {
            // The strict < keeps the earlier of two equally near actors in the verdict list.
            // inferred records that the choice came from this rebuilt nearest search and not from
            // a steering step.
            double best = std::numeric_limits<double>::max();
            for (const HandleVerdict& v : verdicts) {
                if (v.verdict == Verdict::PassedEveryCheck && v.actor &&
                    distance(*v.actor) < best) {
                    chosen = v.actor;
                    best = distance(*v.actor);
                    inferred = true;
                }
            }
        }
        const double chosenAt = chosen ? distance(*chosen) : 0.0;

        std::vector<std::string> tiedWith;
        line.candidates.reserve(verdicts.size());
        for (const HandleVerdict& v : verdicts) {
            CandidateLine candidate;
            const ActorTrace* actor = v.actor ? &playback_.actors[*v.actor] : nullptr;
            candidate.name = actor != nullptr ? actor->name : "handle " + Hex(v.handle, 8);
            candidate.actor = v.actor;
            // A skipped handle gets no distance even when it maps to an actor.
            if (v.actor && v.verdict != Verdict::SkippedHandle) {
                candidate.distance = distance(*v.actor);
            }
            const bool passed = v.verdict == Verdict::PassedEveryCheck;
            if (passed && v.actor && v.actor == chosen) {
                candidate.verdict = "chosen";
            } else if (passed && chosen && candidate.distance && *candidate.distance == chosenAt) {
                // The scan keeps a candidate only when it is strictly nearer.
                candidate.verdict =
                    "tie at " + Fixed(chosenAt, 1) + ": the earlier in the actor list stays";
                tiedWith.push_back(candidate.name);
            } else {
                candidate.verdict = VerdictText(v.verdict, actor);
            }
            line.candidates.push_back(std::move(candidate));
        }

        // The scan's result replaces current_ even when empty, so a scan that found no one clears
        // the target for later unchanged shots.
        current_ = chosen;
        line.targetActor = chosen;
        if (chosen) {
            line.target = Name(*chosen);
        }
        if (!chosen) {
            line.reason = "none: no actor passed every check";
            line.brief = "no actor passed the checks";
        } else {
            line.brief = Name(*chosen) + ", the nearest eligible actor";
            line.reason = Name(*chosen) + ": the nearest actor that passed every check, " +
                          Fixed(chosenAt, 1) + " away";
            for (const std::string& other : tiedWith) {
                line.reason += "; tie at " + Fixed(chosenAt, 1) + " with " + other +
                               ": the earlier in the actor list stays";
            }
            if (inferred) {
                line.reason += " (no projectile update showed the choice)";
            }
        }
    }

    // The end time follows the final state. A hit with a known actor ends at the hit. An expired
    // projectile ends one step after its last update: last update at 1.2 s with a 0.1 s step gives
    // 1.3 s, or the launch time with no updates. Anything else ends with the scenario.
    ProjectileReport Projectile(std::size_t index) {
        const ProjectileTrace& p = playback_.projectiles[index];
        ProjectileReport line;
        line.id = p.id;
        line.kind = p.projectileClass == sim::ProjectileClass::Arrow ? "arrow" : "missile";
        line.shot = static_cast<int>(p.shot) + 1;
        line.launchTime = p.launchTime;
        line.updates = p.updates;
        const std::string updates =
            std::to_string(p.updates) + " update" + (p.updates == 1 ? "" : "s");
        if (p.state == sim::ProjectileState::Hit && p.hitActor) {
            line.flight = Flight::Hit;
            line.hit = true;
            line.hitActor = Name(*p.hitActor);
            line.hitActorIndex = p.hitActor;
            line.hitActorPosition = p.hitActorPosition;
            line.endTime = p.hitTime;
            line.outcome =
                "hit " + *line.hitActor + " at " + Fixed(p.hitTime, 3) + " s after " + updates;
        } else if (p.state == sim::ProjectileState::Expired) {
            line.flight = Flight::Gone;
            line.endTime = p.track.empty() ? p.launchTime : p.track.back().time + report_.timeStep;
            line.outcome = "missed: gone at " + Fixed(line.endTime, 3) + " s after " + updates;
        } else {
            line.flight = Flight::Flying;
            line.endTime = report_.duration;
            line.outcome = "missed: still flying at the end, after " + updates;
        }

        // Steered updates in a row toward the same target merge into one span, and an unsteered
        // update starts a new one. With a 0.1 s step, steering at 0.5, 0.6 and 0.7 s and a hit at
        // 0.73 s give one span of 3 updates from 0.5 to 0.73 s.
        const std::vector<SteeringStep>& steps = steering_[index];
        for (std::size_t u = 0; u < steps.size(); ++u) {
            const SteeringStep& step = steps[u];
            if (!step.steered) {
                ++line.straightUpdates;
                continue;
            }
            const std::string target = step.target ? Name(*step.target) : std::string("?");
            if (step.target) {
                ++steeredAt_[*step.target];
            }
            // An update runs from its time for one step, or until the hit.
            const double begins = u < p.track.size() ? p.track[u].time : line.endTime;
            const double ends = std::min(begins + report_.timeStep, line.endTime);
            // Targets are compared by name, so steps whose target is unknown ("?") also merge with
            // one another.
            const bool continues = !line.steered.empty() && line.steered.back().target == target &&
                                   u > 0 && steps[u - 1].steered;
            if (!continues) {
                line.steered.push_back({target, 0, begins, ends});
            }
            ++line.steered.back().updates;
            line.steered.back().endTime = ends;
        }
        return line;
    }

    // Each actor's outcome over the whole scenario, in one pass over shots and projectiles.
    void Actors() {
        report_.actors.resize(playback_.actors.size());
        for (std::size_t i = 0; i < playback_.actors.size(); ++i) {
            report_.actors[i].name = playback_.actors[i].name;
        }
        for (const ShotReport& shot : report_.shots) {
            // Only a scan or a companion target counts as a choice; an unchanged shot that repeats
            // the target does not.
            if (shot.targetActor && shot.selection != Selection::Unchanged) {
                ++report_.actors[*shot.targetActor].chosen;
            }
            for (const CandidateLine& c : shot.candidates) {
                // The note keeps the first verdict met for the actor, across shots in order, that
                // is not "chosen".
                if (c.actor && c.verdict != "chosen" && report_.actors[*c.actor].note.empty()) {
                    report_.actors[*c.actor].note = c.verdict;
                }
            }
        }
        for (const ProjectileReport& p : report_.projectiles) {
            if (p.hitActorIndex) {
                ++report_.actors[*p.hitActorIndex].hits;
            }
        }
        for (const auto& [actor, updates] : steeredAt_) {
            report_.actors[actor].steeredUpdates = updates;
        }
        for (ActorReport& actor : report_.actors) {
            // Hit ranks above Targeted, which needs a choice or any steered update; an actor with
            // neither was passed over.
            actor.outcome = actor.hits > 0 ? ActorOutcome::Hit
                            : actor.chosen > 0 || actor.steeredUpdates > 0
                                ? ActorOutcome::Targeted
                                : ActorOutcome::PassedOver;
        }
    }

    void Summarise() {
        Summary& sum = report_.summary;
        sum.shots = static_cast<int>(report_.shots.size());
        for (const ShotReport& shot : report_.shots) {
            switch (shot.selection) {
            case Selection::Nearest:
                ++sum.chosenByScan;
                break;
            case Selection::Companion:
                ++sum.companionTargets;
                break;
            case Selection::Unchanged:
                ++sum.choseNothing;
                break;
            }
        }
        sum.projectiles = static_cast<int>(report_.projectiles.size());
        for (const ProjectileReport& p : report_.projectiles) {
            (p.flight == Flight::Hit    ? sum.hit
             : p.flight == Flight::Gone ? sum.gone
                                        : sum.flying) += 1;
        }
        // Each notification is one switch; homing starts on.
        const int notices = static_cast<int>(report_.notifications.size());
        // Odd notifications switch homing off: 3 notifications mean off twice and on once.
        sum.homingSwitchedOff = (notices + 1) / 2;
        sum.homingSwitchedOn = notices / 2;
        // Keyed by name, so actors with the same name add up into one entry, and the entries come
        // out sorted by name.
        std::map<std::string, int> hits;
        // Starts at 1 to leave the player out of the actor counts.
        for (std::size_t i = 1; i < report_.actors.size(); ++i) {
            const ActorReport& actor = report_.actors[i];
            switch (actor.outcome) {
            case ActorOutcome::Hit:
                ++sum.actorsHit;
                hits[actor.name] += actor.hits;
                break;
            case ActorOutcome::Targeted:
                ++sum.actorsTargeted;
                break;
            case ActorOutcome::PassedOver:
                ++sum.actorsPassedOver;
                break;
            }
        }
        sum.hitsByActor.assign(hits.begin(), hits.end());

        auto count = [](std::size_t n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        std::string hitList;
        for (const auto& [name, n] : sum.hitsByActor) {
            hitList += (hitList.empty() ? "" : ", ") + name + " " + std::to_string(n);
        }
        // Both missed counts are added together, so "missed" covers projectiles that were gone and
        // those still flying.
        std::string text = count(report_.shots.size(), "shot or cast", "shots and casts") + " (" +
                           std::to_string(sum.chosenByScan) + " chose by scan, " +
                           std::to_string(sum.companionTargets) + " took the companion's target, " +
                           std::to_string(sum.choseNothing) + " chose nothing); " +
                           count(report_.projectiles.size(), "projectile", "projectiles") + ": " +
                           std::to_string(sum.hit) + " hit";
        if (!hitList.empty()) {
            text += " (" + hitList + ")";
        }
        text += ", " + std::to_string(sum.gone + sum.flying) + " missed; homing switched off " +
                count(static_cast<std::size_t>(sum.homingSwitchedOff), "time", "times") + ", on " +
                count(static_cast<std::size_t>(sum.homingSwitchedOn), "time", "times");
        sum.text = text;
    }

    const Playback& playback_;
    const std::vector<std::vector<SteeringStep>> steering_;
    std::unordered_map<int, std::size_t> projectileById_;
    std::unordered_map<std::size_t, int> steeredAt_; // updates steered at each actor
    Report report_;
    std::optional<std::size_t> current_; // the target as the shots so far have set it
};

} // namespace

Report BuildReport(const Playback& playback) {
    return Builder(playback).Build();
}

// Gives "?" for a value outside the enum, as does OutcomeName.
const char* FlightName(Flight flight) {
    switch (flight) {
    case Flight::Hit:
        return "hit";
    case Flight::Gone:
        return "gone";
    case Flight::Flying:
        return "flying";
    }
    return "?";
}

const char* OutcomeName(ActorOutcome outcome) {
    switch (outcome) {
    case ActorOutcome::Hit:
        return "hit";
    case ActorOutcome::Targeted:
        return "targeted";
    case ActorOutcome::PassedOver:
        return "passed over";
    }
    return "?";
}

// Straight-line distance in three dimensions; each difference is taken in the vector's own
// component type before it becomes double. From (0,0,0) to (3,4,0) it gives 5.
double ScanDistance(sim::Vec3 player, sim::Vec3 actor) {
    const auto dx = static_cast<double>(actor.x - player.x);
    const auto dy = static_cast<double>(actor.y - player.y);
    const auto dz = static_cast<double>(actor.z - player.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace sandbox
