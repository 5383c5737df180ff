#pragma once
// Writes an output so that a failure never leaves half a file: the text goes into a temporary file
// beside the output (same folder, a unique hidden name never longer than the output's own name),
// is flushed to the disk and closed, and only then renamed over the output. On failure, or when
// the program is interrupted (interruption.h), the temporary is removed and the old file, if there
// was one, stays as it was. The new file keeps the old one's permissions (Windows: its attributes
// and access). A symbolic link stays a link: the file it points at is replaced; a link that leads
// nowhere is refused. An output that is a device or a named pipe (/dev/stdout, NUL) is written
// straight to it. The text may come in pieces, so that a large output is never held whole.
// output_file_posix.cpp and output_file_win32.cpp hold each system's calls.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sandbox/common/interruption.h"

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
    void Fail(std::string why);
    void Discard();
    // Each system's own part (output_file_posix.cpp, output_file_win32.cpp); a failure is kept in
    // failure_.
    void Seal();            // the temporary's permissions set and its bytes on the disk
    void Close();           // the open file closed, if any
    bool RenameOver();      // the temporary in place of the target
    void RemoveTemporary(); // the temporary gone

    std::string target_;        // the file renamed over, symbolic links followed
    std::string temporary_;     // empty when writing in place
    Temporary held_;            // the temporary, for an interruption to remove
    std::intptr_t handle_ = -1; // POSIX: a descriptor; Windows: a HANDLE
    unsigned mode_ = 0;         // the new file's permissions (POSIX) or attributes (Windows)
    bool replacing_ = false;    // Windows: an old file is there, whose access the new one takes
    std::uint64_t written_ = 0; // bytes written so far
    std::uint64_t sent_ = 0;    // POSIX: of those, the ones already on their way to the disk
    std::optional<std::string> failure_;
};

// The whole text at once.
std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view text);

// The start of a temporary's name for an output named `name`: a dot, the name (less its last
// eight characters when it is long) and a dot. The six characters that make it unique follow,
// so that the temporary's name is never longer than a long output's own name.
std::string TemporaryStem(std::string_view name);

} // namespace sandbox
