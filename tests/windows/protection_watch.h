#pragma once
// Watches one module's calls of VirtualProtect, as a debugger would: the module's import address
// table entry is routed through a recorder that passes every call on to the real function. The
// module itself is not changed; the entry is put back when the watch ends.

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace test {

struct ProtectCall {
    std::uintptr_t address;
    std::size_t size;
    DWORD protection;
};

class ProtectionWatch {
public:
    explicit ProtectionWatch(HMODULE module) : entry_(ImportEntry(module, "VirtualProtect")) {
        Calls().clear();
        if (entry_ != nullptr) {
            Store(reinterpret_cast<void*>(&Record));
        }
    }
    ~ProtectionWatch() {
        if (entry_ != nullptr) {
            Store(reinterpret_cast<void*>(&VirtualProtect));
        }
    }
    ProtectionWatch(const ProtectionWatch&) = delete;
    ProtectionWatch& operator=(const ProtectionWatch&) = delete;

    bool Watching() const { return entry_ != nullptr; }
    static std::vector<ProtectCall>& Calls() {
        static std::vector<ProtectCall> calls;
        return calls;
    }

private:
    static BOOL WINAPI Record(LPVOID address, SIZE_T size, DWORD protection, PDWORD old) {
        Calls().push_back({reinterpret_cast<std::uintptr_t>(address), size, protection});
        return VirtualProtect(address, size, protection, old);
    }

    // The import address table entry through which `module` calls KERNEL32's `name`, or null.
    static void** ImportEntry(HMODULE module, const char* name) {
        auto* base = reinterpret_cast<std::uint8_t*>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports =
            nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        auto* descriptor =
            reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
        for (; descriptor->Name != 0; ++descriptor) {
            if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), "KERNEL32.dll") !=
                0) {
                continue;
            }
            const auto* names =
                reinterpret_cast<const IMAGE_THUNK_DATA64*>(base + descriptor->OriginalFirstThunk);
            auto* entries = reinterpret_cast<IMAGE_THUNK_DATA64*>(base + descriptor->FirstThunk);
            for (std::size_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
                if (IMAGE_SNAP_BY_ORDINAL64(names[i].u1.Ordinal)) {
                    continue;
                }
                const auto* byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
                if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0) {
                    return reinterpret_cast<void**>(&entries[i].u1.Function);
                }
            }
        }
        return nullptr;
    }

    void Store(void* function) {
        DWORD old = 0;
        VirtualProtect(entry_, sizeof *entry_, PAGE_READWRITE, &old);
        *entry_ = function;
        VirtualProtect(entry_, sizeof *entry_, old, &old);
    }

    void** entry_;
};

} // namespace test
