#pragma once
// Text written in pieces to where it goes (a file being written, standard output), so that a
// large output is never held whole: the writer appends to Text() and marks with Checkpoint() each
// place where the text may be handed on (the end of a line or a record); once enough has gathered,
// it goes to the sink there. Finish() hands on the rest.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sandbox {

class TextWriter {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit TextWriter(Sink sink, std::size_t handOnAt = std::size_t{1} << 20);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    std::string& Text() { return text_; }
    void Checkpoint() {
        if (text_.size() >= handOnAt_) {
            HandOn();
        }
    }
    void Finish() { HandOn(); }

private:
    void HandOn();

    Sink sink_;
    std::size_t handOnAt_;
    std::string text_;
};

// What `write` writes, as one string: for tests and for small outputs.
std::string WrittenText(const std::function<void(TextWriter&)>& write);

} // namespace sandbox
