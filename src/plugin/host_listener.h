#pragma once
#include <cstdint>

#include "platform/compiler.h"

namespace veerbolt {

// The handle the host gave the plug-in; 0xFFFFFFFF until SKSEPlugin_Query stores it.
extern VEERBOLT_MODULE_LOCAL std::uint32_t PluginHandle;

// The host's messages from "SKSE": type 6 detects the companion and attaches the shot sinks.
void OnHostMessage(void* message);

} // namespace veerbolt
