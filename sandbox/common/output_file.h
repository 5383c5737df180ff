#pragma once
// Writes an output so that a failure never leaves half a file: the text goes into a temporary file
// beside the output (same directory, unique hidden name), is flushed to the disk and closed, and
// only then renamed over the output. On failure the temporary is removed and the old file, if
// there was one, stays as it was. A symbolic link stays a link: the file it points at is replaced.
// An output that is a device or a named pipe (/dev/stdout) is written straight to it. The text
// may come in pieces, so that a large output is never held whole.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

class OutputFile {
public:
    explicit OutputFile(const std::string& path);
    ~OutputFile(); // what was not committed leaves nothing behind
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // A piece of the text; after a failure, nothing more is written.
    void Write(std::string_view text);
    // Nothing when the whole text is in place, else why it is not (the system's words).
    std::optional<std::string> Commit();

private:
    void Fail(int error);
    void Discard();

    std::string target_;    // the file renamed over, symbolic links followed
    std::string temporary_; // empty when writing in place
    int fd_ = -1;
    unsigned mode_ = 0;
    std::optional<std::string> failure_;
};

// The whole text at once.
std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view text);

} // namespace sandbox
