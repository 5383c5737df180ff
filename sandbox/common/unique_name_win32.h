#pragma once
// A file or folder made under a name that nothing else has: a stem and six characters that make
// it unique, tried again with others while the name is taken. Windows only; POSIX has mkstemp and
// mkdtemp.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace sandbox {

// Calls `create` with `stem` and six unique characters until it makes the file or folder (true),
// or fails for another reason than a name already taken (false, GetLastError() says why), a
// hundred times at most. Gives the name it made; nothing, with the system's `error`, when it made
// none.
std::optional<std::wstring>
MakeUniquelyNamed(const std::wstring& stem, const std::function<bool(const std::wstring&)>& create,
                  DWORD& error);

} // namespace sandbox
