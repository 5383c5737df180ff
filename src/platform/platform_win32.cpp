// Win32 platform layer: the plug-in inside the game (and the simulated game under Wine).

#include "platform/platform.h"

#include <shlobj.h>
#include <windows.h>

#include <share.h>

#include <cstdio>

namespace veerbolt::platform {

std::uintptr_t MainModuleBase() {
    return reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr));
}

std::uintptr_t LoadedModuleBase(const char* name) {
    // Widens each ASCII byte to one wide character. The zeroed buffer keeps the name terminated,
    // and names of 260 or more characters are cut to 259.
    wchar_t wide[kMaxPath] = {};
    for (std::size_t i = 0; name[i] != '\0' && i + 1 < kMaxPath; ++i) {
        wide[i] = static_cast<unsigned char>(name[i]); // module names here are ASCII
    }
    // GetModuleHandleW only looks up modules already loaded and adds no reference to them; it
    // returns 0 when none matches.
    return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(wide));
}

bool ChangeProtection(void* address, std::size_t size, std::uint32_t newProtection,
                      std::uint32_t* oldProtection) {
    DWORD previous = 0;
    if (!VirtualProtect(address, size, newProtection, &previous)) {
        return false;
    }
    *oldProtection = previous;
    return true;
}

std::int32_t GetDocumentsFolder(int folder, char (&path)[kMaxPath]) {
    // The folder value goes through with its create flag, and the HRESULT comes back unchanged.
    return SHGetFolderPathA(nullptr, folder, nullptr, 0, path);
}

void CreateDirectoryAt(const char* path) {
    CreateDirectoryA(path, nullptr);
}

std::FILE* OpenDenyWrite(const char* path) {
    // _SH_DENYWR lets others read the file but not write it while the stream is open.
    return _fsopen(path, "w", _SH_DENYWR);
}

std::uint32_t LastError() {
    return GetLastError();
}

} // namespace veerbolt::platform
