/*
 * Maps the kind of the last game call about a candidate, and whether its answer was nonzero, to
 * that candidate's verdict.
 */
#include "sandbox/play/scan_verdicts.h"

namespace sandbox {

using sim::GameFn;

Verdict VerdictOfLastCall(const sim::GameCall& last) {
    const bool yes = last.answer != 0;
    switch (last.fn) {
    case GameFn::LookupRefByHandle:
        return yes ? Verdict::NotAnActor : Verdict::NoReference;
    case GameFn::ExclusionTest:
        return yes ? Verdict::Excluded : Verdict::Unexplained;
    case GameFn::ScanExclusionTest:
        return yes ? Verdict::ScanExcluded : Verdict::Flagged;
    case GameFn::EligibilityTest1:
        // A passed EligibilityTest1 with no later call leaves the drop without a known reason.
        return yes ? Verdict::Unexplained : Verdict::NotEligible1;
    case GameFn::EligibilityTest2:
        return yes ? Verdict::PassedEveryCheck : Verdict::NotEligible2;
    default:
        return Verdict::Unexplained;
    }
}

} // namespace sandbox
