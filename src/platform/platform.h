#pragma once
// The only operating-system calls the plug-in makes. Win32 in the game; POSIX in the simulated
// game.

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace veerbolt::platform {

// Memory protections, as Win32 values on every platform.
inline constexpr std::uint32_t kPageReadOnly = 0x02;
inline constexpr std::uint32_t kPageReadWrite = 0x04;
inline constexpr std::uint32_t kPageExecuteRead = 0x20;
inline constexpr std::uint32_t kPageExecuteReadWrite = 0x40;

// The folder value for the current user's documents, with the flag that creates it when missing.
inline constexpr int kDocumentsFolder = 0x0005;
inline constexpr int kCreateFolderFlag = 0x8000;

inline constexpr std::size_t kMaxPath = 260;

#if defined(_WIN32)
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Base address of the process's main module (the game executable). On POSIX the simulated game's
// image; a process without one is ended with a message on standard error.
std::uintptr_t MainModuleBase();

// Base address of an already loaded module whose file name is `name` (ASCII), or 0. Loads nothing.
std::uintptr_t LoadedModuleBase(const char* name);

// Changes the protection of the pages covering [address, address + size) to `newProtection` and
// reports the protection they had before. False when the change failed.
bool ChangeProtection(void* address, std::size_t size, std::uint32_t newProtection,
                      std::uint32_t* oldProtection);

// Writes the documents folder (created when missing, given the create flag in `folder`) into
// `path`. Returns a Win32 HRESULT: negative on failure.
std::int32_t GetDocumentsFolder(int folder, char (&path)[kMaxPath]);

// Creates one directory; the outcome is not reported.
void CreateDirectoryAt(const char* path);

// Opens `path` as a new empty text file for writing while other openers may read but not write.
// Null when the file can't be opened or another opener holds it for writing.
std::FILE* OpenDenyWrite(const char* path);

// The calling thread's last error code.
std::uint32_t LastError();

} // namespace veerbolt::platform
