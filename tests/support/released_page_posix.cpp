// A released page on POSIX: an anonymous mapping, unmapped.

#include "support/released_page.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace test {

void* ReleasedPage() {
    const long page = sysconf(_SC_PAGESIZE);
    void* mapping = mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED || munmap(mapping, static_cast<std::size_t>(page)) != 0) {
        return nullptr;
    }
    return mapping;
}

} // namespace test
