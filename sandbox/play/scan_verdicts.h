#pragma once
// How far each listed handle got through the plug-in's scan of the actor list, read from the game's
// record of the calls the plug-in made while a shot's event was dispatched. The game records what
// each call was about (its candidate) and what it answered; the verdict of a candidate is what the
// last call about it gave, by one table (VerdictOfLastCall). That table is the only place the
// sandbox names the scan's checks, and a test pins it against the loaded module.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/game.h"

namespace sandbox {

enum class Verdict : std::uint8_t {
    SkippedHandle,    // passed over without a lookup: the handle the game marks as skipped
    NotLookedUp,      // neither looked up nor the skipped handle: the scan stopped early
    NoReference,      // looked up, and the game has no reference for it
    NotAnActor,       // looked up, then dropped before any test: its type code
    Excluded,         // ExclusionTest answered true
    ScanExcluded,     // ScanExclusionTest answered true
    Flagged,          // dropped after ScanExclusionTest answered false: its flag 0x40000
    NotEligible1,     // EligibilityTest1 answered false
    NotEligible2,     // EligibilityTest2 answered false
    PassedEveryCheck, // a candidate; the nearest of these is the target
    Unexplained,      // a last call that the table does not know: the plug-in changed its scan
};

// The verdict that the last call about a candidate gives, with the game's answer to it.
Verdict VerdictOfLastCall(const sim::GameCall& last);

// One listed handle and where the scan left it.
struct HandleVerdict {
    std::size_t entry = 0; // its place in the list
    std::uint32_t handle = 0;
    const void* reference = nullptr; // what the lookup found, if it looked the handle up
    Verdict verdict = Verdict::NotLookedUp;
};

// The scan read call by call as the plug-in makes it (the game's record of one shot's dispatch),
// so that each handle's verdict is settled while what it was about is at hand, and no call is kept.
// The scan looks the handles up in list order, each at most once: a lookup settles the handles
// before it in the list as passed over, and the calls about what it found, up to the next lookup,
// give its verdict.
class ScanReader {
public:
    // `list` is the actor list as the scan sees it, and must outlive the reader; `skipped` is the
    // handle the game marks as skipped.
    ScanReader(std::span<const std::uint32_t> list, std::uint32_t skipped)
        : list_(list), skipped_(skipped) {}

    // Takes the dispatch's next call; each handle whose verdict that settles goes to `settle`, in
    // list order.
    template <class Settle>
    void Take(const sim::GameCall& call, Settle&& settle);
    // After the dispatch: settles the last handle looked up and every one after it.
    template <class Settle>
    void Finish(Settle&& settle);
    // Whether the plug-in looked any handle up.
    bool Scanned() const { return scanned_; }

private:
    template <class Settle>
    void PassOverUpTo(std::size_t end, Settle&& settle);

    std::span<const std::uint32_t> list_;
    std::uint32_t skipped_ = 0;
    std::size_t next_ = 0; // the first handle of the list not yet settled
    HandleVerdict open_;   // the handle looked up last, while `isOpen_`
    bool isOpen_ = false;
    bool scanned_ = false;
    bool lost_ = false; // a lookup of a handle the rest of the list does not hold: the rest is read
};

template <class Settle>
void ScanReader::PassOverUpTo(std::size_t end, Settle&& settle) {
    for (; next_ < end; ++next_) {
        const std::uint32_t handle = list_[next_];
        settle(HandleVerdict{next_, handle, nullptr,
                             handle == skipped_ ? Verdict::SkippedHandle : Verdict::NotLookedUp});
    }
}

template <class Settle>
void ScanReader::Take(const sim::GameCall& call, Settle&& settle) {
    if (lost_) {
        return;
    }
    if (call.fn != sim::GameFn::LookupRefByHandle) {
        if (isOpen_ && open_.reference != nullptr && call.subject == open_.reference) {
            open_.verdict = VerdictOfLastCall(call);
        }
        return;
    }
    scanned_ = true;
    if (isOpen_) {
        settle(open_);
        isOpen_ = false;
    }
    const auto handle = static_cast<std::uint32_t>(call.args[2]);
    std::size_t at = next_;
    while (at < list_.size() && list_[at] != handle) {
        ++at;
    }
    PassOverUpTo(at, settle);
    if (at == list_.size()) {
        lost_ = true;
        return;
    }
    open_ = {at, handle, call.subject, VerdictOfLastCall(call)};
    isOpen_ = true;
    next_ = at + 1;
}

template <class Settle>
void ScanReader::Finish(Settle&& settle) {
    if (isOpen_) {
        settle(open_);
        isOpen_ = false;
    }
    PassOverUpTo(list_.size(), settle);
}

} // namespace sandbox
