#pragma once
// The plug-in's log lines as the report shows them: what it printed to standard output, split into
// lines with the game time they were printed at. Its lines hold addresses, which change from run
// to run; the ones the sandbox knows are named and the rest hidden, so that the same scenario
// always gives the same report.

#include <cstdint>
#include <string>
#include <vector>

#include "sandbox/play/playback.h"

namespace sandbox {

// `line` with the companion's base and its target slot named, and every other address (16
// upper-case hexadecimal digits) shown as <address>. `companionBase` is 0 when it is not loaded.
std::string NameAddresses(std::string line, std::uintptr_t companionBase);

// Appends each line of `printed` to `log`, at `time`.
void AppendLogLines(const std::string& printed, double time, std::uintptr_t companionBase,
                    std::vector<TimedText>& log);

} // namespace sandbox
