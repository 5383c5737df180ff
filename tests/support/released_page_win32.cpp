// A released page on Windows: a committed allocation, freed.

#include "support/released_page.h"

#include <windows.h>

namespace test {

void* ReleasedPage() {
    void* mapping = VirtualAlloc(nullptr, 0x1000, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (mapping == nullptr || !VirtualFree(mapping, 0, MEM_RELEASE)) {
        return nullptr;
    }
    return mapping;
}

} // namespace test
