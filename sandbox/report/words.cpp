// The report's words for what the game recorded: verdicts, flights, outcomes, selections.

#include "sandbox/common/text.h"
#include "sandbox/report/report_parts.h"

namespace sandbox {

std::string VerdictText(Verdict verdict, const sim::ActorDesc* actor) {
    switch (verdict) {
    case Verdict::SkippedHandle:
        return "skipped handle";
    case Verdict::NotLookedUp:
        return "not looked up";
    case Verdict::NoReference:
        return "no reference";
    case Verdict::NotAnActor:
        return "not an actor (type code " + Hex(actor != nullptr ? actor->typeCode : 0, 2) + ")";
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
    case Verdict::Unexplained:
        break;
    }
    return "dropped after a call the sandbox does not know";
}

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

const char* SelectionName(Selection selection) {
    switch (selection) {
    case Selection::Nearest:
        return "nearest";
    case Selection::Companion:
        return "companion";
    case Selection::Unchanged:
        return "unchanged";
    }
    return "?";
}

} // namespace sandbox
