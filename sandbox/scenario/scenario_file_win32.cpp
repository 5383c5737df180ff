// A scenario's text on Windows: CreateFileW, the file's type from GetFileType, ReadFile as far as
// it needs.

#include "sandbox/scenario/scenario_file.h"

#include <cstdint>

#include "sandbox/common/utf8_path.h"
#include "sandbox/common/wide_text_win32.h"
#include "sandbox/scenario/scenario_source.h"

namespace sandbox {
namespace {

// Closes the handle however ReadScenarioText leaves, including when a refusal throws after the
// open.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { CloseHandle(handle_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Reads as far as the scenario needs, never past its limit: standard input may be endless.
ScenarioText ReadBounded(HANDLE handle, ScenarioReading reading, const std::string& name) {
    char buffer[1 << 16];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
            const DWORD error = GetLastError();
            // ERROR_BROKEN_PIPE is how a pipe on standard input reports that its writer closed.
            // Either error ends the text as a zero-byte read does.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
                return reading.Finish(); // the writer closed its end
            }
            RefuseScenario(name, SystemMessage(error));
        }
        // A count of 0 is the end of a file. Take's false means the page's scenario is complete,
        // or the read is past where it could end.
        if (got == 0 || !reading.Take({buffer, got})) {
            return reading.Finish();
        }
    }
}

} // namespace

ScenarioText ReadScenarioText(const std::string& path) {
    const std::string name = ScenarioSourceName(path);
    if (path == "-") {
        return ReadBounded(GetStdHandle(STD_INPUT_HANDLE), ScenarioReading(name, "", std::nullopt),
                           name);
    }
    const std::wstring full = LongPath(path);
    const DWORD attributes = GetFileAttributesW(full.c_str());
    // A directory is caught by its attributes before opening, so it gets the same message as on
    // POSIX. If the attributes cannot be read, the error is left for CreateFileW to report.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RefuseScenario(name, "it is a directory; " + WhatAScenarioIs());
    }
    // FILE_SHARE_WRITE lets a scenario be read while another program still holds it open for
    // writing.
    const HANDLE opened =
        CreateFileW(full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        RefuseScenario(name, SystemMessage(GetLastError()));
    }
    const Handle file(opened);
    // Each refusal throws, so no case needs a break; only a disk file goes on to be read.
    switch (GetFileType(opened)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        RefuseScenario(name, "it is a character device; " + WhatAScenarioIs());
    case FILE_TYPE_PIPE:
        RefuseScenario(name, "it is a named pipe; " + WhatAScenarioIs());
    default:
        RefuseScenario(name, "it is not a regular file; " + WhatAScenarioIs());
    }
    // The size lets the reading refuse an oversized file on its first piece.
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(opened, &size)) {
        RefuseScenario(name, SystemMessage(GetLastError()));
    }
    return ReadBounded(opened,
                       ScenarioReading(name, Utf8Of(PathOf(path).filename()),
                                       static_cast<std::uint64_t>(size.QuadPart)),
                       name);
}

} // namespace sandbox
