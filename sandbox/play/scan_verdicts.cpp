#include "sandbox/play/scan_verdicts.h"

#include <algorithm>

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
        return yes ? Verdict::Unexplained : Verdict::NotEligible1;
    case GameFn::EligibilityTest2:
        return yes ? Verdict::PassedEveryCheck : Verdict::NotEligible2;
    default:
        return Verdict::Unexplained;
    }
}

std::vector<HandleVerdict> ReadScan(std::span<const sim::GameCall> calls,
                                    std::span<const std::uint32_t> list, std::uint32_t skipped) {
    auto isLookup = [](const sim::GameCall& call) { return call.fn == GameFn::LookupRefByHandle; };
    std::vector<HandleVerdict> verdicts;
    verdicts.reserve(list.size());
    auto cursor = std::find_if(calls.begin(), calls.end(), isLookup);
    for (const std::uint32_t handle : list) {
        HandleVerdict verdict{handle, nullptr, Verdict::NotLookedUp};
        // The scan looks the handles up in list order, each at most once: the next lookup is this
        // handle's, or the scan passed this one over.
        if (cursor == calls.end() || cursor->args[2] != handle) {
            verdict.verdict = handle == skipped ? Verdict::SkippedHandle : Verdict::NotLookedUp;
            verdicts.push_back(verdict);
            continue;
        }
        const auto next = std::find_if(cursor + 1, calls.end(), isLookup);
        verdict.reference = cursor->subject;
        const sim::GameCall* last = &*cursor;
        for (auto call = cursor + 1; call != next && verdict.reference != nullptr; ++call) {
            if (call->subject == verdict.reference) {
                last = &*call;
            }
        }
        verdict.verdict = VerdictOfLastCall(*last);
        verdicts.push_back(verdict);
        cursor = next;
    }
    return verdicts;
}

bool Scanned(std::span<const sim::GameCall> calls) {
    return std::any_of(calls.begin(), calls.end(), [](const sim::GameCall& call) {
        return call.fn == GameFn::LookupRefByHandle;
    });
}

} // namespace sandbox
