// POSIX platform layer: the plug-in inside the simulated game on Linux.

#include "platform/platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>

namespace veerbolt::platform {
namespace {

// These are the HRESULT values GetDocumentsFolder returns: zero for success, and E_FAIL, whose bit
// pattern is negative as a signed 32-bit value, as the header's failure test needs.
constexpr std::int32_t kResultOk = 0;
constexpr std::int32_t kResultFail = static_cast<std::int32_t>(0x80004005u); // E_FAIL

std::uintptr_t PageSize() {
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

// The lowest address of an object's loaded segments: the image start also for a non-PIE program.
std::uintptr_t LowestSegment(const dl_phdr_info* info) {
    // UINTPTR_MAX means no PT_LOAD header was seen, and then the load bias alone is returned. A
    // PIE whose first segment has p_vaddr 0 gives dlpi_addr. A non-PIE with dlpi_addr 0 and lowest
    // p_vaddr 0x400000 gives 0x400000.
    std::uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type == PT_LOAD && header.p_vaddr < lowest) {
            lowest = header.p_vaddr;
        }
    }
    return info->dlpi_addr + (lowest == UINTPTR_MAX ? 0 : lowest);
}

// Only the four protections above map. Any other value, combinations included, gives -1, which
// ChangeProtection turns into EINVAL.
int ProtFromWin32(std::uint32_t protection) {
    switch (protection) {
    case kPageReadOnly:
        return PROT_READ;
    case kPageReadWrite:
        return PROT_READ | PROT_WRITE;
    case kPageExecuteRead:
        return PROT_READ | PROT_EXEC;
    case kPageExecuteReadWrite:
        return PROT_READ | PROT_WRITE | PROT_EXEC;
    default:
        return -1;
    }
}

// Reads the permission column of /proc/self/maps, where index 1 is the write flag and index 2 the
// execute flag, so "r-xp" gives kPageExecuteRead. The read flag is not checked, so "---p" reports
// kPageReadOnly.
std::uint32_t Win32FromPermissions(const char* permissions) {
    const bool write = permissions[1] == 'w';
    const bool execute = permissions[2] == 'x';
    if (execute) {
        return write ? kPageExecuteReadWrite : kPageExecuteRead;
    }
    return write ? kPageReadWrite : kPageReadOnly;
}

// The protection of the mapping that holds `address`, read from /proc/self/maps.
bool QueryProtection(std::uintptr_t address, std::uint32_t* protection) {
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return false;
    }
    bool found = false;
    char line[512];
    // Lines that don't parse as a range and a permission column are skipped, and the scan stops at
    // the first mapping containing the address. The result is false when the file won't open or no
    // mapping holds the address.
    while (!found && std::fgets(line, sizeof line, maps) != nullptr) {
        std::uintptr_t begin = 0;
        std::uintptr_t end = 0;
        char permissions[5] = {};
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %4s", &begin, &end, permissions) == 3 &&
            address >= begin && address < end) {
            *protection = Win32FromPermissions(permissions);
            found = true;
        }
    }
    std::fclose(maps);
    return found;
}

} // namespace

std::uintptr_t MainModuleBase() {
    // On POSIX the game is always the simulated one, which hands out its image through this
    // function. Without it no address the plug-in forms would lead into a game, and taking the
    // program's own image instead would have the hooks patch whatever lies there: stop at once.
    using SimulatedMainModuleFn = void* (*)();
    auto simulated =
        reinterpret_cast<SimulatedMainModuleFn>(dlsym(RTLD_DEFAULT, "SimulatedMainModule"));
    if (simulated == nullptr) {
        std::fputs("Veerbolt: this process defines no SimulatedMainModule, so there is no game "
                   "image to bind to; the plug-in can't run without one\n",
                   stderr);
        std::abort();
    }
    return reinterpret_cast<std::uintptr_t>(simulated());
}

std::uintptr_t LoadedModuleBase(const char* name) {
    struct Search {
        const char* name;
        std::uintptr_t base;
    } search{name, 0};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const char* path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const char* slash = std::strrchr(path, '/');
            const char* file = slash != nullptr ? slash + 1 : path;
            if (std::strcmp(file, s->name) == 0) {
                s->base = LowestSegment(info);
                return 1;
            }
            return 0;
        },
        &search);
    return search.base;
}

// The old protection is read before mprotect changes it, and only from the mapping that holds the
// first byte. The range is widened to whole pages: with 4096-byte pages, start 0x1234 and size
// 0x10 give 0x1000 to 0x2000, one page. oldProtection is written only on success.
bool ChangeProtection(void* address, std::size_t size, std::uint32_t newProtection,
                      std::uint32_t* oldProtection) {
    const int prot = ProtFromWin32(newProtection);
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    if (prot < 0 || size == 0) {
        errno = EINVAL;
        return false;
    }
    std::uint32_t previous = 0;
    if (!QueryProtection(start, &previous)) {
        errno = ENOMEM;
        return false;
    }
    const std::uintptr_t page = PageSize();
    const std::uintptr_t first = start & ~(page - 1);
    const std::uintptr_t last = (start + size + page - 1) & ~(page - 1);
    if (mprotect(reinterpret_cast<void*>(first), last - first, prot) != 0) {
        return false;
    }
    *oldProtection = previous;
    return true;
}

std::int32_t GetDocumentsFolder(int folder, char (&path)[kMaxPath]) {
    const char* home = std::getenv("HOME");
    // Only the low byte picks the folder, so kDocumentsFolder | kCreateFolderFlag (0x8005) still
    // matches, and the create flag is tested separately below. An unset or empty HOME fails with
    // ENOENT.
    if ((folder & 0xFF) != kDocumentsFolder || home == nullptr || home[0] == '\0') {
        errno = ENOENT;
        return kResultFail;
    }
    const int length = std::snprintf(path, sizeof path, "%s/Documents", home);
    // A negative length, or one of 260 or more, means the path was cut short to fit.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
        errno = ENAMETOOLONG;
        return kResultFail;
    }
    struct stat status {};
    if (stat(path, &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            errno = ENOTDIR; // the caller reads the last error after a failure
            return kResultFail;
        }
        return kResultOk;
    }
    // The folder is missing. Without the create flag, the errno left by stat stands. mkdir makes
    // only the last component, so it also fails when HOME itself doesn't exist.
    if ((folder & kCreateFolderFlag) == 0 || mkdir(path, 0755) != 0) {
        return kResultFail;
    }
    return kResultOk;
}

void CreateDirectoryAt(const char* path) {
    // The result is dropped, so an existing directory (EEXIST) and any other failure look the same
    // to the caller.
    mkdir(path, 0755);
}

std::FILE* OpenDenyWrite(const char* path) {
    // Open without truncating, so that a file held by another writer is left intact.
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    // A zeroed flock, with l_start and l_len 0, covers the whole file. F_OFD_SETLK fails at once,
    // rather than waiting, when another open file description holds a conflicting lock. Truncation
    // comes only once the lock is held.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) != 0 || ftruncate(fd, 0) != 0) {
        // close may overwrite errno, so the lock or truncate error is saved and restored for
        // LastError.
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "w");
    if (stream == nullptr) {
        close(fd);
    }
    return stream;
}

std::uint32_t LastError() {
    // Returns the errno left by the most recent failing call, including the values the functions
    // above set themselves.
    return static_cast<std::uint32_t>(errno);
}

} // namespace veerbolt::platform
