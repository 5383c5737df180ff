#include "sandbox/common/output_file.h"

#include "sandbox/common/printable_text.h"

namespace sandbox {
namespace {

// A name this short is far below every file system's limit, with the temporary's 8 more bytes.
constexpr std::size_t kShortName = 64;
// The dot in front, the dot behind and six unique characters.
constexpr std::size_t kAddedCharacters = 8;

} // namespace

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Fail(std::string why) {
    if (!failure_) {
        failure_ = std::move(why);
    }
}

void OutputFile::Discard() {
    Close();
    if (!temporary_.empty()) {
        RemoveTemporary();
        temporary_.clear();
    }
    held_.Forget();
}

std::optional<std::string> OutputFile::Commit() {
    if (!failure_ && !temporary_.empty()) {
        Seal();
    }
    Close();
    if (!failure_ && !temporary_.empty() && RenameOver()) {
        temporary_.clear();
        held_.Forget();
    }
    Discard();
    return failure_;
}

std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view text) {
    OutputFile file(path);
    file.Write(text);
    return file.Commit();
}

std::string TemporaryStem(std::string_view name) {
    std::string_view kept = name;
    if (name.size() > kShortName) {
        // Characters, not bytes: each takes at least one byte, and at least one UTF-16 unit on
        // Windows, so the name gets no longer by either measure.
        std::size_t characters = 0;
        ForEachUtf8Char(name, [&characters](const Utf8Char&) { ++characters; });
        std::size_t keep = characters - kAddedCharacters;
        std::size_t at = 0;
        ForEachUtf8Char(name, [&](const Utf8Char& c) {
            if (keep > 0) {
                at += c.bytes.size();
                --keep;
            }
        });
        kept = name.substr(0, at);
    }
    return "." + std::string(kept) + ".";
}

} // namespace sandbox
