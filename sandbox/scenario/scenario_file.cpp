#include "sandbox/scenario/scenario_file.h"

#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_source.h"

namespace sandbox {

std::string ScenarioSourceName(const std::string& path) {
    return path == "-" ? "standard input" : path;
}

const std::string& WhatAScenarioIs() {
    static const std::string text =
        std::string("a scenario is a regular file of at most ") + kMaxScenarioSizeText + " (" +
        std::to_string(kMaxScenarioBytes) + " bytes), or - for standard input";
    return text;
}

void RefuseScenario(const std::string& name, const std::string& why) {
    throw ScenarioError("cannot read " + name + ": " + why);
}

void RefuseIfPastLimit(std::uint64_t bytes, const std::string& name) {
    if (bytes > kMaxScenarioBytes) {
        RefuseScenario(name,
                       std::string("more than ") + kMaxScenarioSizeText + "; " + WhatAScenarioIs());
    }
}

void AppendWithinLimit(std::string& text, std::string_view piece, const std::string& name) {
    RefuseIfPastLimit(text.size() + piece.size(), name);
    text.append(piece);
}

} // namespace sandbox
