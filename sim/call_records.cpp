/*
 * Implements the out-of-line parts of CallRecords: Reset returns to an empty, recording,
 * unobserved state, CallsOf copies out the calls of one function, and GameFnName names a GameFn.
 */
#include "sim/call_records.h"

#include <algorithm>
#include <iterator>

namespace sim {

void CallRecords::Reset() {
    calls_.clear();
    notifications_.clear();
    recording_ = true;
    observer_ = nullptr;
    // Reserving on each reset lets up to 65536 calls be recorded without reallocating.
    calls_.reserve(1 << 16);
}

std::vector<GameCall> CallRecords::CallsOf(GameFn fn) const {
    std::vector<GameCall> selected;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(selected),
                 [fn](const GameCall& call) { return call.fn == fn; });
    return selected;
}

const char* GameFnName(GameFn fn) {
#define SIM_NAME_OF_FUNCTION(fn, name, ...) #name,
#define SIM_NAME_OF_SLOT(fn, ...) #fn,
    // Image symbols first, then virtual slots; fn's numeric value indexes this array, and values
    // past its end are named "?".
    static constexpr const char* kNames[] = {
        SIM_IMAGE_SYMBOLS(SIM_NAME_OF_FUNCTION, SIM_IGNORE_IMAGE_SYMBOL)
            SIM_VIRTUAL_SLOT_FUNCTIONS(SIM_NAME_OF_SLOT)};
#undef SIM_NAME_OF_SLOT
#undef SIM_NAME_OF_FUNCTION
    const auto index = static_cast<std::size_t>(fn);
    return index < std::size(kNames) ? kNames[index] : "?";
}

} // namespace sim
