// Whom each shot or cast chose, and why: the game's record of what the sinks did (how far the
// spell-cast sink went, the scan's verdicts, whom the plug-in steers at afterwards), told in words.

#include <cmath>

#include "sandbox/common/columns.h"
#include "sandbox/common/text.h"
#include "sandbox/play/spell_data.h"
#include "sandbox/report/report_parts.h"

namespace sandbox {
namespace {

class ShotReader {
public:
    explicit ShotReader(const Report& report) : report_(report), playback_(*report.playback) {}

    ShotReport Read(std::size_t index) {
        const ShotRecord& shot = playback_.shots[index];
        ShotReport line;
        line.number = static_cast<int>(index) + 1;
        line.time = shot.time;
        line.projectile = shot.projectile;
        line.record = &shot;
        line.what = What(shot);

        const std::string refusal = Refusal(shot);
        if (!refusal.empty()) {
            line.selection = Selection::Unchanged;
            line.target = current_;
            const std::string stays = current_ ? report_.Name(*current_) : "none";
            line.reason = "no choice: " + refusal + "; the target stays " + stays;
            line.brief = brief_ + "; target stays " + stays;
            return line;
        }
        if (shot.companionTarget) {
            line.selection = Selection::Companion;
            line.target = current_ = shot.companionTarget;
            const std::string& name = report_.Name(*line.target);
            line.reason = name +
                          ": the companion's lock-on target, taken without any check; the actor "
                          "list was not read";
            line.brief = name + ", the companion's target";
            return line;
        }
        Nearest(shot, line);
        return line;
    }

private:
    std::string What(const ShotRecord& shot) const {
        if (shot.sink == ShotSink::BowShot) {
            return "bow shot";
        }
        std::string what = "cast of " + Shortened(playback_.Spell(shot).name, kNameColumns);
        if (shot.caster != 0) {
            what += " by " + report_.Name(shot.caster);
        }
        return what;
    }

    // Why the event chose nothing, in a sentence and (in brief_) a few words; empty when its sink
    // went on to choose. What the game recorded says how far the sink went; what it read of a
    // spell's data, no call shows, and the scenario's description of the spell tells.
    std::string Refusal(const ShotRecord& shot) {
        if (!shot.sinkAttached) {
            brief_ = "plug-in not listening yet";
            return "the plug-in does not listen for shots and casts yet (the script extender "
                   "has not sent it message 6)";
        }
        if (shot.homingOff) {
            brief_ = "homing off";
            return "homing is off";
        }
        if (shot.sink == ShotSink::BowShot) {
            return {};
        }
        std::string faults;
        switch (shot.castReach) {
        case CastReach::NotLookedUp:
            if (shot.caster != 0) {
                brief_ = "not the player's cast";
                return "the caster is " + report_.Name(shot.caster) + ", not the player";
            }
            brief_ = "spell not looked up";
            return "the plug-in did not look the spell up";
        case CastReach::NoForm:
            faults = "its form id leads to no form";
            break;
        case CastReach::NotASpell:
            faults = "its form is not a spell";
            break;
        case CastReach::Spell:
            faults = SpellDataFaults(playback_.Spell(shot).desc);
            break;
        }
        if (faults.empty()) {
            return {};
        }
        brief_ = "spell does not qualify";
        return "the spell does not qualify: " + faults;
    }

    // The scan chose: whom the plug-in steers at right after it.
    void Nearest(const ShotRecord& shot, ShotReport& line) {
        line.selection = Selection::Nearest;
        line.target = current_ = shot.steersAt;
        if (!line.target) {
            line.reason = "none: no actor passed every check";
            line.brief = "no actor passed the checks";
            return;
        }
        const std::string& name = report_.Name(*line.target);
        for (const Candidate& c : shot.candidates) {
            if (c.isActor && c.actor == *line.target && c.measured) {
                line.chosenDistance = c.distance;
                break;
            }
        }
        const std::string away = Fixed(line.chosenDistance, 1);
        line.tieVerdict = "tie at " + away + ": the earlier in the actor list stays";
        line.brief = name + ", the nearest eligible actor";
        line.reason = name + ": the nearest actor that passed every check, " + away + " away";
        for (const Candidate& c : shot.candidates) {
            if (IsTie(line, c)) {
                line.reason += "; tie at " + away + " with " + CandidateName(report_, c) +
                               ": the earlier in the actor list stays";
            }
        }
    }

    const Report& report_;
    const Playback& playback_;
    std::optional<std::size_t> current_; // the target as the shots so far have set it
    std::string brief_;
};

} // namespace

bool IsTie(const ShotReport& shot, const Candidate& c) {
    // The scan keeps a candidate only when it is strictly nearer: of equals, the earlier stays.
    return shot.selection == Selection::Nearest && shot.target &&
           c.verdict == Verdict::PassedEveryCheck && c.measured &&
           !(c.isActor && c.actor == *shot.target) && c.distance == shot.chosenDistance;
}

std::vector<ShotReport> ReadShots(const Report& report) {
    ShotReader reader(report);
    std::vector<ShotReport> shots;
    shots.reserve(report.playback->shots.size());
    for (std::size_t i = 0; i < report.playback->shots.size(); ++i) {
        shots.push_back(reader.Read(i));
    }
    return shots;
}

std::string CandidateName(const Report& report, const Candidate& c) {
    return c.isActor ? report.Name(c.actor) : "handle " + Hex(c.actor, 8);
}

const std::string& CandidateVerdict(const Report& report, const ShotReport& shot,
                                    const Candidate& c) {
    static const std::string chosen = "chosen";
    if (c.verdict == Verdict::PassedEveryCheck && c.isActor && shot.target &&
        c.actor == *shot.target) {
        return chosen;
    }
    if (IsTie(shot, c)) {
        return shot.tieVerdict;
    }
    return VerdictText(c.verdict, c.isActor ? &report.playback->Desc(c.actor) : nullptr);
}

} // namespace sandbox
