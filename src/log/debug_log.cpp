/*
 * Writes the plug-in's debug log: one file under the user's Documents folder, and standard output
 * for every line. OpenDebugLog builds the path, creates its directories and opens the file or,
 * failing that, a numbered alternative. LogMessage formats into one shared static buffer and
 * writes the line to the file when one is open and always to standard output. CloseDebugLog ends
 * file output. Lines logged before opening or after closing reach standard output only.
 */
#include "log/debug_log.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "log/format_line.h"
#include "platform/platform.h"

namespace veerbolt {
namespace {

constexpr std::size_t kLineBufferSize = 8192;
constexpr std::size_t kNumberedPathSize = 1024;
constexpr int kNumberedAlternatives = 5;

constexpr char kRelativeLogPath[] = "\\My Games\\Skyrim Special Edition\\SKSE\\Veerbolt.log";

// Null while no file is open; LogMessage tests it before every file write.
constinit std::FILE* LogStream = nullptr;
// Shared by every LogMessage call; FormatLine cuts any longer line at 8191 characters plus the
// terminator.
constinit char LineBuffer[kLineBufferSize] = {};

// The relative path with this platform's separator.
constexpr auto RelativeLogPath() {
    struct Path {
        char text[sizeof kRelativeLogPath];
    } path{};
    // Runs at compile time; the terminator is copied too, so text stays a C string.
    for (std::size_t i = 0; i < sizeof kRelativeLogPath; ++i) {
        path.text[i] = kRelativeLogPath[i] == '\\' ? platform::kPathSeparator : kRelativeLogPath[i];
    }
    return path;
}
constexpr auto kLogPath = RelativeLogPath();

// Creates every directory along `path`: one attempt per separator, the file name itself never.
void CreateDirectoriesAlong(const char* path) {
    char prefix[kNumberedPathSize];
    // The bound keeps i at most 1023, so the copy and the terminator stay inside prefix.
    for (std::size_t i = 0; path[i] != '\0' && i < sizeof prefix; ++i) {
        if (path[i] == '\\' || path[i] == '/') {
            std::memcpy(prefix, path, i);
            prefix[i] = '\0';
            platform::CreateDirectoryAt(prefix);
        }
    }
}

} // namespace

void OpenDebugLog() {
    char path[platform::kMaxPath];
    const std::int32_t result = platform::GetDocumentsFolder(
        platform::kDocumentsFolder | platform::kCreateFolderFlag, path);
    if (result < 0) {
        // Read before the logging calls below, which could change it.
        const std::uint32_t lastError = platform::LastError();
        LogMessage("SHGetFolderPath %08X failed (result = %08X lasterr = %08X)",
                   platform::kDocumentsFolder, static_cast<std::uint32_t>(result), lastError);
        LogMessage("Assertion failed in %s (%d): %s (code = %16I64X (%I64d))", "IDebugLog", 64,
                   "SUCCEEDED(err)", static_cast<long long>(result),
                   static_cast<long long>(result));
        // Runs on without a log file: every later line still reaches standard output.
        return;
    }
    const std::size_t folderLength = std::strlen(path);
    // For example, a 40-character folder plus the relative path needs 40 + strlen + 1 bytes with
    // the terminator; equality would leave no room for it.
    if (folderLength + std::strlen(kLogPath.text) >= sizeof path) {
        // A cut path would name another file: no log file, standard output only.
        return;
    }
    // sizeof counts the terminator, so the copied path ends terminated.
    std::memcpy(path + folderLength, kLogPath.text, sizeof kLogPath.text);

    CreateDirectoriesAlong(path);

    LogStream = platform::OpenDenyWrite(path);
    char numbered[kNumberedPathSize];
    // Tries the path with 0 through 4 appended, keeping the first that opens.
    for (int counter = 0; LogStream == nullptr && counter < kNumberedAlternatives; ++counter) {
        std::snprintf(numbered, sizeof numbered, "%s%d", path, counter);
        LogStream = platform::OpenDenyWrite(numbered);
    }
}

void LogMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    FormatLine(LineBuffer, sizeof LineBuffer, format, args);
    va_end(args);

    // Newline written separately and each part flushed at once.
    if (LogStream != nullptr) {
        std::fputs(LineBuffer, LogStream);
        std::fflush(LogStream);
        std::fputc('\n', LogStream);
        std::fflush(LogStream);
    }
    // Printed whether or not a file is open.
    std::printf("%s\n", LineBuffer);
    std::fflush(stdout);
}

void CloseDebugLog() {
    // Nulling the stream leaves later lines on standard output, and a second call does nothing.
    if (LogStream != nullptr) {
        std::fclose(LogStream);
        LogStream = nullptr;
    }
}

} // namespace veerbolt
