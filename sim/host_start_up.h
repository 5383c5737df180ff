#pragma once
// Where the script extender runs its plug-ins' start-up. On Windows its own DLL does it from its
// start-up routine, while the system's loader lock is held, so the simulated host does the same:
// anything a plug-in does that cannot run under the loader lock then shows in the tests. Elsewhere
// the work simply runs.

namespace sim {

// Runs `work(context)` as the host's start-up; returns once it has run. `work` must not throw.
// Throws std::runtime_error, saying why, when the start-up can't be made (on Windows: the start-up
// DLL missing beside the program).
void RunAsHostStartUp(void (*work)(void* context), void* context);

} // namespace sim
