/*
 * Sorts a scenario's text into JSON or an HTML replay page by its first bytes, and gathers it
 * piece by piece through ScenarioReading. A platform reader calls Take with each piece until Take
 * returns false or input ends, then calls Finish once. Take holds JSON to the size limit; for a
 * page it keeps only the text up to the carried scenario's close marker. Finish returns JSON as it
 * was given, or decodes the page's base64 and takes the file name the page carries. Every refusal
 * is a ScenarioError thrown through RefuseScenario.
 */
#include "sandbox/scenario/scenario_file.h"

#include <algorithm>

#include "sandbox/common/base64.h"
#include "sandbox/common/carried_scenario.h"
#include "sandbox/common/utf8_path.h"
#include "sandbox/scenario/json_document.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_source.h"

namespace sandbox {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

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

ScenarioReading::ScenarioReading(std::string name, std::string fileName,
                                 std::optional<std::uint64_t> size)
    : name_(std::move(name)), fileName_(std::move(fileName)), size_(size) {}

// size_ is the size the file system reported, or none for standard input. An oversized regular
// file is therefore refused on its first piece, not after the limit has been read. A page skips
// this check, because kMaxPageReadBytes bounds it in Take.
void ScenarioReading::RefuseIfPastLimit() const {
    // A file by its size before the rest of it is read, any text by what has been read of it.
    const std::uint64_t bytes = std::max<std::uint64_t>(size_.value_or(0), text_.size());
    if (kind_ != Kind::Page && bytes > kMaxScenarioBytes) {
        RefuseScenario(name_,
                       std::string("more than ") + kMaxScenarioSizeText + "; " + WhatAScenarioIs());
    }
}

// kind_ stays Unknown while the text is empty, only part of the byte order mark, or only white
// space. Take then calls again with the next piece.
void ScenarioReading::Decide() {
    std::size_t at = 0;
    if (text_.starts_with(kByteOrderMark)) {
        at = kByteOrderMark.size();
    } else if (kByteOrderMark.starts_with(text_)) {
        return; // perhaps the start of one
    }
    while (at < text_.size() && IsJsonSpace(text_[at])) {
        ++at;
    }
    if (at < text_.size()) {
        // No scenario's JSON starts with '<', and every page does.
        kind_ = text_[at] == '<' ? Kind::Page : Kind::Json;
    }
}

// Returns whether to read on. open_ ends up just past the open marker, and the text is cut just
// before the close marker, so the carried JSON is text_ from open_ onward.
bool ScenarioReading::Take(std::string_view piece) {
    text_.append(piece);
    if (kind_ == Kind::Unknown) {
        Decide();
    }
    RefuseIfPastLimit();
    if (kind_ != Kind::Page) {
        return true;
    }
    // A page: as far as the end of the scenario it carries.
    const std::string_view sought = open_ == 0 ? kCarriedScenarioOpen : kCarriedScenarioClose;
    const std::size_t found = text_.find(sought, searchedTo_);
    if (found == std::string::npos) {
        // Resumes sought.size() - 1 bytes before the end, so a marker split across two pieces is
        // still found. With a 10-byte marker and 100 bytes read, the next search starts at 91.
        searchedTo_ = text_.size() - std::min(text_.size(), sought.size() - 1);
    } else if (open_ == 0) {
        open_ = found + sought.size();
        searchedTo_ = open_;
        // Searches the same text again, now for the close marker, which may have arrived in the
        // same piece as the open one.
        return Take({});
    } else {
        ended_ = true;
        text_.resize(found);
        return false;
    }
    if (text_.size() > kMaxPageReadBytes) {
        // Past where a page's scenario ends at the latest: what follows is not read.
        if (open_ == 0) {
            // A page whose open marker never came keeps nothing, and Finish says it holds no
            // scenario. A page that opened but never closed keeps its text, and Finish calls it
            // damaged.
            text_.clear();
        }
        return false;
    }
    return true;
}

void ScenarioReading::Damaged(const std::string& why) const {
    RefuseScenario(name_, "the scenario it holds is damaged: " + why);
}

ScenarioText ScenarioReading::Finish() {
    if (kind_ != Kind::Page) {
        return {std::move(text_), std::move(fileName_)};
    }
    if (open_ == 0) {
        RefuseScenario(name_, "it is an HTML page but holds no scenario; a replay page written by "
                              "this version of veerbolt-sandbox carries the scenario that made it");
    }
    if (!ended_) {
        Damaged("it does not end");
    }
    std::optional<JsonDocument> document;
    try {
        document.emplace(std::string_view(text_).substr(open_));
    } catch (const ScenarioError& error) {
        Damaged(error.what());
    }
    const JsonValue* file = document->Root().Find("file");
    const JsonValue* base64 = document->Root().Find("base64");
    if (file == nullptr || !file->IsString() || base64 == nullptr || !base64->IsString()) {
        Damaged("it names no file or holds no base64");
    }
    // Refuses an oversized payload from the base64's length alone, before any of it is decoded;
    // the decoded size is checked again below.
    if (Base64Bytes(base64->String().size()) > kMaxScenarioBytes + 2) {
        Damaged(std::string("more than ") + kMaxScenarioSizeText);
    }
    std::optional<std::string> bytes = FromBase64(base64->String());
    if (!bytes) {
        Damaged("its base64 is broken");
    }
    if (bytes->size() > kMaxScenarioBytes) {
        Damaged(std::string("more than ") + kMaxScenarioSizeText);
    }
    // Only the name: a page's words are no folder to look in.
    std::string fileName = Utf8Of(PathOf(file->String()).filename());
    return {std::move(*bytes),
            fileName.empty() ? std::string(kStandardInputFileName) : std::move(fileName), true};
}

} // namespace sandbox
