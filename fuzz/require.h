#pragma once
// The check that turns a broken invariant into a reported crash, for every fuzz target.

namespace fuzz {

// Ends the run with `what` when `holds` is false; libFuzzer keeps the input that did it.
void Require(bool holds, const char* what);

} // namespace fuzz
