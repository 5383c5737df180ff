#pragma once
// The plug-in's plain-text debug log: Documents\My Games\Skyrim Special Edition\SKSE\Veerbolt.log.

namespace veerbolt {

// Opens the log file (or its numbered alternatives); on failure lines reach standard output only.
void OpenDebugLog();

// Formats one line (printf-style: %s %d %08X %p %16I64X %I64d, see format_line.h), writes it
// to the log followed by a newline, flushing after each, and prints it to standard output.
// The format is not checked by the compiler: I64 is no length modifier that every compiler knows.
void LogMessage(const char* format, ...);

// Closes the log; registered as an exit-time action during start-up.
void CloseDebugLog();

} // namespace veerbolt
