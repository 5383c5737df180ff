#include "sandbox/report.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "sandbox/call_trace.h"
#include "sandbox/text_format.h"

namespace sandbox {
namespace {

double Distance(sim::Vec3 a, sim::Vec3 b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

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
    std::string text;
    for (const std::string& fault : faults) {
        text += (text.empty() ? "" : ", ") + fault;
    }
    return text;
}

class Builder {
public:
    explicit Builder(const Playback& playback)
        : playback_(playback), steering_(SteeringByUpdate(playback)) {}

    Report Build() {
        const Scenario& scenario = playback_.scenario;
        report_.scenario = scenario.name;
        report_.description = scenario.description;
        report_.duration = scenario.duration;
        report_.timeStep = scenario.timeStep;
        report_.log = playback_.log;
        report_.notifications = playback_.notifications;
        for (std::size_t i = 0; i < playback_.shots.size(); ++i) {
            report_.shots.push_back(Shot(i));
        }
        for (std::size_t i = 0; i < playback_.projectiles.size(); ++i) {
            report_.projectiles.push_back(Projectile(i));
        }
        report_.summary = Summary();
        return report_;
    }

private:
    const std::string& Name(std::size_t actor) const { return playback_.actors[actor].name; }

    std::optional<std::size_t> ProjectileIndex(const ShotTrace& shot) const {
        for (std::size_t i = 0; i < playback_.projectiles.size(); ++i) {
            if (shot.projectile && playback_.projectiles[i].id == *shot.projectile) {
                return i;
            }
        }
        return std::nullopt;
    }

    // The target the shot's own projectile steered toward at its first update, when it had one.
    std::optional<std::size_t> FirstSteeringTarget(const ShotTrace& shot) const {
        const auto index = ProjectileIndex(shot);
        if (!index || steering_[*index].empty()) {
            return std::nullopt;
        }
        return steering_[*index].front().target;
    }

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
            unchanged = shot.caster != 0 ? "the caster is " + Name(shot.caster) + ", not the player"
                                         : "the sink did not look the spell up";
            brief = shot.caster != 0 ? "not the player's cast" : "spell not looked up";
        } else if (ScanRan(playback_, shot)) {
            Nearest(shot, line);
            return line;
        } else {
            const std::string faults = shot.kind == ShotKind::Cast ? SpellFaults(Spell(shot)) : "";
            if (shot.companionTarget && faults.empty()) {
                line.selection = Selection::Companion;
                line.target = Name(*shot.companionTarget);
                current_ = line.target;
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
        line.target = current_;
        const std::string stays = current_ ? *current_ : std::string("none");
        line.reason = "no choice: " + unchanged + "; the target stays " + stays;
        line.brief = brief + "; target stays " + stays;
        return line;
    }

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
        auto distance = [&](std::size_t actor) {
            return Distance(shot.positions.front(), shot.positions[actor]);
        };

        // Whom the plug-in chose shows in what its steering consulted next; without a projectile
        // to show it, the nearest actor that passed every check stands in.
        std::optional<std::size_t> chosen = FirstSteeringTarget(shot);
        bool inferred = false;
        if (!chosen) {
            for (const HandleVerdict& v : verdicts) {
                if (v.verdict == Verdict::PassedEveryCheck && v.actor &&
                    (!chosen || distance(*v.actor) < distance(*chosen))) {
                    chosen = v.actor;
                    inferred = true;
                }
            }
        }

        for (const HandleVerdict& v : verdicts) {
            CandidateLine candidate;
            const ActorTrace* actor = v.actor ? &playback_.actors[*v.actor] : nullptr;
            candidate.name = actor != nullptr ? actor->name : "handle " + Hex(v.handle, 8);
            candidate.verdict =
                v.actor && v.actor == chosen && v.verdict == Verdict::PassedEveryCheck
                    ? "chosen"
                    : VerdictText(v.verdict, actor);
            if (v.actor && v.verdict != Verdict::SkippedHandle) {
                candidate.distance = distance(*v.actor);
            }
            line.candidates.push_back(std::move(candidate));
        }

        current_ = chosen ? std::optional<std::string>(Name(*chosen)) : std::nullopt;
        line.target = current_;
        if (!chosen) {
            line.reason = "none: no actor passed every check";
            line.brief = "no actor passed the checks";
        } else {
            line.brief = Name(*chosen) + ", the nearest eligible actor";
            line.reason = Name(*chosen) + ": the nearest actor that passed every check, " +
                          Fixed(distance(*chosen), 1) + " away";
            if (inferred) {
                line.reason += " (no projectile update showed the choice)";
            }
        }
    }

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
            line.hit = true;
            line.hitActor = Name(*p.hitActor);
            line.endTime = p.hitTime;
            line.outcome =
                "hit " + *line.hitActor + " at " + Fixed(p.hitTime, 3) + " s after " + updates;
        } else if (p.state == sim::ProjectileState::Expired) {
            line.endTime = p.track.empty() ? p.launchTime : p.track.back().time + report_.timeStep;
            line.outcome = "missed: gone at " + Fixed(line.endTime, 3) + " s after " + updates;
        } else {
            line.endTime = report_.duration;
            line.outcome = "missed: still flying at the end, after " + updates;
        }

        for (const SteeringStep& step : steering_[index]) {
            if (!step.steered) {
                ++line.straightUpdates;
                continue;
            }
            const std::string target = step.target ? Name(*step.target) : std::string("?");
            if (line.steered.empty() || line.steered.back().target != target) {
                line.steered.push_back({target, 0});
            }
            ++line.steered.back().updates;
        }
        return line;
    }

    std::string Summary() const {
        int chosen = 0;
        int companion = 0;
        int unchanged = 0;
        for (const ShotReport& shot : report_.shots) {
            switch (shot.selection) {
            case Selection::Nearest:
                ++chosen;
                break;
            case Selection::Companion:
                ++companion;
                break;
            case Selection::Unchanged:
                ++unchanged;
                break;
            }
        }
        std::map<std::string, int> hits;
        int missed = 0;
        for (const ProjectileReport& p : report_.projectiles) {
            if (p.hit) {
                ++hits[*p.hitActor];
            } else {
                ++missed;
            }
        }
        int hitCount = 0;
        std::string hitList;
        for (const auto& [name, count] : hits) {
            hitCount += count;
            hitList += (hitList.empty() ? "" : ", ") + name + " " + std::to_string(count);
        }
        int off = 0;
        int on = 0;
        for (const TimedText& notice : report_.notifications) {
            (notice.text.find("disabled") != std::string::npos ? off : on) += 1;
        }
        auto count = [](std::size_t n, const char* one, const char* many) {
            return std::to_string(n) + " " + (n == 1 ? one : many);
        };
        std::string text = count(report_.shots.size(), "shot or cast", "shots and casts") + " (" +
                           std::to_string(chosen) + " chose by scan, " + std::to_string(companion) +
                           " took the companion's target, " + std::to_string(unchanged) +
                           " chose nothing); " +
                           count(report_.projectiles.size(), "projectile", "projectiles") + ": " +
                           std::to_string(hitCount) + " hit";
        if (!hitList.empty()) {
            text += " (" + hitList + ")";
        }
        text += ", " + std::to_string(missed) + " missed; homing switched off " +
                count(static_cast<std::size_t>(off), "time", "times") + ", on " +
                count(static_cast<std::size_t>(on), "time", "times");
        return text;
    }

    const Playback& playback_;
    const std::vector<std::vector<SteeringStep>> steering_;
    Report report_;
    std::optional<std::string> current_; // the target as the shots so far have set it
};

} // namespace

Report BuildReport(const Playback& playback) {
    return Builder(playback).Build();
}

} // namespace sandbox
