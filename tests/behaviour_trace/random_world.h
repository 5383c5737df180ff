#pragma once
// Random worlds played through the real plug-in module as the game plays them: raw slot calls
// and sink dispatches only, with the physics off so that every byte of every projectile is the
// plug-in's doing. Each step of the play goes into a trace stream.

#include <cstdint>

#include "trace_stream.h"

namespace trace {

// Builds world `seed` in the simulated game (after a reset), loads the plug-in, plays the world's
// events into `stream` and unloads the plug-in again. The log's bytes go into the stream too.
void PlayRandomWorld(std::uint64_t seed, TraceStream& stream);

} // namespace trace
