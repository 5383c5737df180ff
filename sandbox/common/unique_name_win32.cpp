#include "sandbox/common/unique_name_win32.h"

#include <cstdint>

namespace sandbox {
namespace {

// Six characters that make a name unique; a name taken already is tried again with others.
std::wstring UniqueCharacters(unsigned attempt) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    std::uint64_t x = static_cast<std::uint64_t>(now.QuadPart) ^
                      (std::uint64_t{GetCurrentProcessId()} << 32) ^ (attempt * 0x9E3779B97F4A7C15);
    // splitmix64's finaliser spreads every bit over the six characters.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EB;
    x ^= x >> 31;
    constexpr wchar_t kAlphabet[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring text;
    for (int i = 0; i < 6; ++i) {
        text += kAlphabet[x % 36];
        x /= 36;
    }
    return text;
}

} // namespace

std::optional<std::wstring>
MakeUniquelyNamed(const std::wstring& stem, const std::function<bool(const std::wstring&)>& create,
                  DWORD& error) {
    error = 0;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        std::wstring name = stem + UniqueCharacters(attempt);
        if (create(name)) {
            return name;
        }
        error = GetLastError();
        // A file made with CREATE_NEW says the one; a folder, the other.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace sandbox
