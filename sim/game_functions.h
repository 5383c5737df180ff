#pragma once
// The game's functions and the virtual slots of the world's own objects: the handlers that the
// image's stubs and the world's tables lead to. Each records its call. They reach the game only
// through the parts bound here, as the game's functions reach nothing of the plug-in's.

#include <cstddef>

#include "sim/call_records.h"
#include "sim/dispatch.h"
#include "sim/handle_table.h"
#include "sim/image.h"
#include "sim/physics.h"
#include "sim/spell_table.h"

namespace sim {

struct GameFunctionParts {
    CallRecords& records;       // every call, and the notifications
    const HandleTable& handles; // what LookupRefByHandle finds
    const SpellTable& spells;   // what LookupFormById finds and RuntimeDynamicCast takes
    EventSinks& sinks;          // what AttachSink attaches to, and GetEventSources' holder
    Physics& physics;           // what GameProjectileUpdate runs
    const Image& image;         // the type descriptors the cast is asked about
};

// The game binds its parts once, before anything can call a handler; they stay its own.
void BindGameFunctions(const GameFunctionParts& parts);

// Where the image's stubs and the slots of its tables lead.
ImageHandlers GameFunctionHandlers();
// Slot `slot` of the world's references and scene nodes.
void* ReferenceSlotHandler(std::size_t slot);
void* NodeSlotHandler(std::size_t slot);

} // namespace sim
