// The scratch documents folder on Windows: a folder in %TEMP%, given to the plug-in through its
// import address table, where the entry for SHELL32's SHGetFolderPathA is pointed at a function
// that names the scratch folder for the documents folder and asks Windows for every other one.

#include "sandbox/play/scratch_documents.h"

#include <windows.h>

#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "sandbox/common/interruption.h"
#include "sandbox/common/unique_name_win32.h"
#include "sandbox/common/wide_text_win32.h"
#include "sandbox/play/plugin_error.h"

namespace sandbox {
namespace {

// The folder as the plug-in's ANSI calls take it; read by ScratchDocumentsFolder.
std::string ScratchFolderAnsi;

HRESULT WINAPI ScratchDocumentsFolder(HWND owner, int folder, HANDLE token, DWORD flags,
                                      LPSTR path) {
    if ((folder & 0xFF) != CSIDL_PERSONAL || ScratchFolderAnsi.size() >= MAX_PATH) {
        return SHGetFolderPathA(owner, folder, token, flags, path);
    }
    std::memcpy(path, ScratchFolderAnsi.c_str(), ScratchFolderAnsi.size() + 1);
    return S_OK;
}

// The folder in the ANSI code page, or its short form when a character has no ANSI form; empty
// when neither works (the plug-in then runs without a log file, which the report does not need).
std::string AnsiPath(const std::wstring& folder) {
    for (const std::wstring& form : {folder, std::wstring()}) {
        std::wstring path = form;
        if (path.empty()) {
            path.resize(MAX_PATH);
            path.resize(GetShortPathNameW(folder.c_str(), path.data(), MAX_PATH));
        }
        BOOL lossy = FALSE;
        const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1,
                                               nullptr, 0, nullptr, &lossy);
        if (!path.empty() && length > 0 && !lossy) {
            std::string ansi(static_cast<std::size_t>(length), '\0');
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.c_str(), -1, ansi.data(), length,
                                nullptr, nullptr);
            ansi.pop_back(); // the terminating NUL
            return ansi;
        }
    }
    return {};
}

// Points `module`'s import of `function` from `library` at `replacement`; false when it has none.
bool RedirectImport(HMODULE module, const char* library, const char* function, void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return false;
    }
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) {
            continue;
        }
        const DWORD namesAt =
            entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* named =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) != 0) {
                continue;
            }
            DWORD old = 0;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                                &old)) {
                return false;
            }
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return true;
        }
    }
    return false;
}

} // namespace

// Where GetTempPathW looks, in its order.
constexpr const char* kTemporaryVariables = "TMP, TEMP";

struct ScratchDocuments::State {
    std::wstring folder;
    Temporary held;
};

ScratchDocuments::ScratchDocuments() : state_(std::make_unique<State>()) {
    wchar_t temp[MAX_PATH + 1] = {};
    if (GetTempPathW(MAX_PATH + 1, temp) == 0) {
        CannotMakeDocuments("(none)", kTemporaryVariables, SystemMessage(GetLastError()));
    }
    DWORD error = 0;
    const bool made = state_->held.Make(true, [&]() -> std::optional<std::string> {
        const std::optional<std::wstring> folder = MakeUniquelyNamed(
            std::wstring(temp) + L"veerbolt-sandbox-",
            [](const std::wstring& name) { return CreateDirectoryW(name.c_str(), nullptr) != 0; },
            error);
        if (!folder) {
            return std::nullopt;
        }
        state_->folder = *folder;
        return Utf8(*folder);
    });
    if (!made) {
        CannotMakeDocuments(Utf8(temp), kTemporaryVariables,
                            error != 0 ? SystemMessage(error) : std::string("stopping"));
    }
    ScratchFolderAnsi = AnsiPath(state_->folder);
}

ScratchDocuments::~ScratchDocuments() {
    std::error_code ignored;
    std::filesystem::remove_all(state_->folder, ignored);
    state_->held.Forget();
}

void ScratchDocuments::Serve(const void* inModule) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(inModule), &module) ||
        !RedirectImport(module, "SHELL32.dll", "SHGetFolderPathA",
                        reinterpret_cast<void*>(&ScratchDocumentsFolder))) {
        throw PluginError("the plug-in does not ask Windows for the documents folder as Veerbolt "
                          "does (SHGetFolderPathA): its log would replace the player's own "
                          "Veerbolt.log");
    }
}

} // namespace sandbox
