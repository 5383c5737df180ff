#pragma once
// Writes an output so that a failure never leaves half a file: the text goes into a temporary
// file beside the output (same directory, unique name), is flushed to the disk and closed, and
// only then renamed over the output. On failure the temporary is removed and the old file, if
// there was one, stays as it was. A symbolic link stays a link: the file it points at is
// replaced. An output that is a device or a named pipe (/dev/stdout) is written straight to it.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// Nothing when the file was written, else why it was not (the system's words).
std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view text);

} // namespace sandbox
