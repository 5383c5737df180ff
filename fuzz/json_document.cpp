// The scenario's JSON reader against nlohmann::json on any text. Both read it or both refuse it,
// but for the rules of the reader's own (json_readers.h), by which it refuses and says so; where
// both read it, they read the same values. Whatever the reader refuses, its message is one line of
// UTF-8 without a control character, at a place in the text, which the lines that show it show in
// bounded columns.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/json_readers.h"
#include "fuzz/require.h"
#include "sandbox/common/columns.h"
#include "sandbox/scenario/json_document.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/text_place.h"

namespace {

using fuzz::OwnRule;
using fuzz::Require;

// Ends the run with the difference, when there is one.
void RequireNoDifference(const std::string& difference) {
    Require(difference.empty(), ("the readers read different values at " + difference).c_str());
}

// Valid UTF-8, by nlohmann's strict writer, and no byte below 0x20 or DEL.
bool IsOneLineOfText(const std::string& message) {
    for (const char c : message) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    try {
        (void)nlohmann::json(message).dump();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

// Two lines of text, each of bounded columns: the line of the place and the caret under it.
void RequireShownPlace(const std::string& shown) {
    const std::size_t feed = shown.find('\n');
    Require(feed != std::string::npos && shown.back() == '\n', "the place is not shown in lines");
    const std::string line = shown.substr(0, feed);
    const std::string caret = shown.substr(feed + 1, shown.size() - feed - 2);
    Require(IsOneLineOfText(line) && IsOneLineOfText(caret), "the place is not shown in two lines");
    constexpr std::size_t kMost = 16 + sandbox::kMaxShownColumns + 6; // the gutter and "..."s
    Require(sandbox::ColumnsOf(line) <= kMost, "the line of the place is too wide");
    Require(caret.size() <= kMost + 8 && caret.back() == '^' &&
                sandbox::ColumnsOf(line) + 1 >= caret.size(),
            "the caret is not under the line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<nlohmann::json> theirs;
    try {
        theirs = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
    }
    std::optional<sandbox::JsonDocument> ours;
    std::string refusal;
    std::optional<std::size_t> place;
    try {
        ours.emplace(text);
    } catch (const sandbox::ScenarioError& error) {
        refusal = error.what();
        place = error.Offset();
    }

    const OwnRule rule = theirs ? fuzz::FirstOwnRuleBroken(text) : OwnRule::None;
    if (!theirs) {
        Require(!ours, "the reader read a text that nlohmann refuses");
    } else if (rule == OwnRule::None) {
        Require(ours.has_value(),
                ("the reader refused a text that nlohmann reads: " + refusal).c_str());
        RequireNoDifference(fuzz::Difference(ours->Root(), *theirs));
    } else {
        Require(!ours, "the reader read a text that breaks a rule of its own");
        Require(refusal.find(fuzz::WordsFor(rule)) != std::string::npos,
                ("the reader refused for another reason than its rule: " + refusal).c_str());
    }
    if (!ours) {
        Require(IsOneLineOfText(refusal), "the reader's message is not one line of text");
        Require(place && *place <= text.size(), "the reader's message has no place in the text");
        RequireShownPlace(sandbox::ShownPlace(text, *place));
    }
    return 0;
}
