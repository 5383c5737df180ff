// No loader lock to speak of on POSIX: the start-up runs where it is asked for.

#include "sim/host_start_up.h"

namespace sim {

void RunAsHostStartUp(void (*work)(void* context), void* context) {
    work(context);
}

} // namespace sim
