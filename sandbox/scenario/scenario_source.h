#pragma once
// What the readers of a scenario's text on each system share (scenario_file_posix.cpp,
// scenario_file_win32.cpp): what a scenario may be, and reading up to the limit.

#include <cstdint>
#include <string>
#include <string_view>

namespace sandbox {

// "a scenario is a regular file of at most 64 MiB (67108864 bytes), or - for standard input"
const std::string& WhatAScenarioIs();

// Throws the ScenarioError "cannot read NAME: WHY".
[[noreturn]] void RefuseScenario(const std::string& name, const std::string& why);

// Refuses a scenario of more than kMaxScenarioBytes: a file by its size before it is read, any
// text by what has been read of it. The one check of the limit, and its one message.
void RefuseIfPastLimit(std::uint64_t bytes, const std::string& name);

// Appends a piece that was read, or refuses the scenario once it is past the limit.
void AppendWithinLimit(std::string& text, std::string_view piece, const std::string& name);

} // namespace sandbox
