#pragma once
// Standard output and standard error as the system shows them. Text (the report, messages, the
// help) goes out with the system's line ends, CR LF on Windows; data (an output written to "-")
// byte for byte. On a Windows console either goes as characters (UTF-16), so that every name
// shows as it is written and no byte shows as garbage. standard_streams_posix.cpp and
// standard_streams_win32.cpp hold each system's calls.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

enum class StandardStream { Input, Output, Error };

struct StreamFailure {
    bool readerGone = false; // the stream is a pipe whose reader went away
    std::string reason;      // the system's words
};

// True when `stream` is a terminal (a console window on Windows).
bool IsTerminal(StandardStream stream);

// Writes all of it, or says why not. Only Output and Error are written to.
std::optional<StreamFailure> WriteText(StandardStream stream, std::string_view utf8);
std::optional<StreamFailure> WriteData(StandardStream stream, std::string_view bytes);

} // namespace sandbox
