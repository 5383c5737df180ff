/* How the simulated host's start-up DLL (host_startup.dll) finds the work it runs from its
 * DllMain: the executable that holds the game image exports a slot for it, which the host double
 * fills before it loads the DLL. The names, shared by the executable, the DLL and the simulation.
 */
#ifndef VEERBOLT_SIM_WINDOWS_HOST_HOST_START_UP_EXPORTS_H
#define VEERBOLT_SIM_WINDOWS_HOST_HOST_START_UP_EXPORTS_H

#define SIM_HOST_START_UP_MODULE "host_startup.dll"
#define SIM_HOST_START_UP_MODULE_W L"host_startup.dll"

typedef void (*SimHostStartUpWork)(void* context);

/* Puts `work` and its context in the slot; returns the work that was there, which the start-up
 * took out if it ran. */
#define SIM_SET_HOST_START_UP "SetSimulatedHostStartUp"
typedef SimHostStartUpWork (*SimSetHostStartUpFn)(SimHostStartUpWork work, void* context);

/* Takes the work out of the slot and runs it; nothing when the slot is empty. */
#define SIM_RUN_HOST_START_UP "RunSimulatedHostStartUp"
typedef void (*SimRunHostStartUpFn)(void);

#endif
