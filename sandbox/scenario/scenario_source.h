#pragma once
// What the readers of a scenario's text on each system share (scenario_file_posix.cpp,
// scenario_file_win32.cpp): what a scenario may be, and what is read of it and how far.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sandbox/scenario/scenario_file.h"

namespace sandbox {

// "a scenario is a regular file of at most 64 MiB (67108864 bytes), or - for standard input"
const std::string& WhatAScenarioIs();

// Throws the ScenarioError "cannot read NAME: WHY".
[[noreturn]] void RefuseScenario(const std::string& name, const std::string& why);

// A scenario's bytes as they are read, and how far to read. Its first character (past a byte order
// mark and white space) tells what it is: '<' begins a replay page, read only as far as the end of
// the scenario it carries, at most kMaxPageReadBytes; anything else a scenario's JSON, read to its
// end, at most kMaxScenarioBytes. The one check of those limits, and their one message.
class ScenarioReading {
public:
    // `name`: as messages name it; `fileName`: the file's own name ("" for standard input);
    // `size`: the file's, when it is known before it is read.
    ScenarioReading(std::string name, std::string fileName, std::optional<std::uint64_t> size);

    // Takes a piece that was read; false once nothing more is needed.
    bool Take(std::string_view piece);
    // Once everything needed was read: the scenario.
    ScenarioText Finish();

private:
    enum class Kind { Unknown, Json, Page };
    void Decide();
    void RefuseIfPastLimit() const;
    [[noreturn]] void Damaged(const std::string& why) const;

    std::string name_;
    std::string fileName_;
    std::optional<std::uint64_t> size_;
    std::string text_;
    Kind kind_ = Kind::Unknown;
    std::size_t searchedTo_ = 0; // a page: where the search for its scenario's end goes on
    std::size_t open_ = 0;       // a page: where its scenario's element opens, once found
    bool ended_ = false;         // a page: its scenario's element has ended
};

} // namespace sandbox
