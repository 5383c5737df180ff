// The report's words for what the game recorded: verdicts, flights, outcomes, selections.

#include <array>

#include "sandbox/common/text.h"
#include "sandbox/report/report_parts.h"

namespace sandbox {

namespace {

// The type code is used only for NotAnActor, where it appears as two hex digits.
std::string Words(Verdict verdict, unsigned typeCode) {
    switch (verdict) {
    case Verdict::SkippedHandle:
        return "skipped handle";
    case Verdict::NotLookedUp:
        return "not looked up";
    case Verdict::NoReference:
        return "no reference";
    case Verdict::NotAnActor:
        return "not an actor (type code " + Hex(typeCode, 2) + ")";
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
        // A candidate that passed every check reads as farther; CandidateVerdict answers for the
        // chosen one and for ties before it reaches this.
        return "farther";
    case Verdict::Unexplained:
        break;
    }
    // Unexplained, and any value outside the listed ones, ends here.
    return "dropped after a call the sandbox does not know";
}

} // namespace

const std::string& VerdictText(Verdict verdict, const sim::ActorDesc* actor) {
    // Made once: a scan of many actors names the same few verdicts over and over.
    constexpr auto kVerdicts = static_cast<std::size_t>(Verdict::Unexplained) + 1;
    // Function-local statics are built once, on the first call, and live to the end of the
    // program, so the returned references stay valid.
    static const auto texts = [] {
        std::array<std::string, kVerdicts> all;
        for (std::size_t v = 0; v < kVerdicts; ++v) {
            all[v] = Words(static_cast<Verdict>(v), 0);
        }
        return all;
    }();
    static const auto notAnActor = [] {
        std::array<std::string, 256> all;
        for (unsigned code = 0; code < all.size(); ++code) {
            all[code] = Words(Verdict::NotAnActor, code);
        }
        return all;
    }();
    if (verdict == Verdict::NotAnActor) {
        // A null actor takes the text for type code 0.
        return notAnActor[actor != nullptr ? actor->typeCode : 0];
    }
    return texts[static_cast<std::size_t>(verdict)];
}

// Values outside the three give "?"; the same holds for OutcomeName and SelectionName.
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
