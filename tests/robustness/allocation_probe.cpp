// A module loaded the way the host loads the plug-in, which allocates through operator new and
// malloc: the allocation test's proof that its counters see a module's allocations.

#include <cstdlib>

namespace {
int* volatile kept;
void* volatile keptBlock;
} // namespace

extern "C" __attribute__((visibility("default"))) void ProbeAllocations() {
    kept = new int(1);
    delete kept;
    keptBlock = std::malloc(16);
    std::free(keptBlock);
}
