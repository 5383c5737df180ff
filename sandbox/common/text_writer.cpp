/*
 * Gathers text in text_ and passes it to the sink whole when Checkpoint finds handOnAt_ reached,
 * or at Finish. WrittenText collects every piece into one string.
 */
#include "sandbox/common/text_writer.h"

namespace sandbox {

TextWriter::TextWriter(Sink sink, std::size_t handOnAt)
    : sink_(std::move(sink)), handOnAt_(handOnAt) {
    text_.reserve(handOnAt_ + handOnAt_ / 4);
}

void TextWriter::HandOn() {
    if (!text_.empty()) {
        sink_(text_);
        text_.clear();
    }
}

std::string WrittenText(const std::function<void(TextWriter&)>& write) {
    std::string all;
    TextWriter writer([&all](std::string_view piece) { all += piece; });
    write(writer);
    writer.Finish();
    return all;
}

} // namespace sandbox
