#pragma once
// The SKSE64 host's records, as far as the plug-in reads or fills them (64-bit layout). They are
// the host's, not the game's: only the memory access is shared with the game layouts.

#include <cstdint>

#include "memory/field.h"

namespace veerbolt::host {

using memory::Field;

inline constexpr std::uint32_t kRuntime1_5_39 = 0x01050270;
inline constexpr std::uint32_t kMessagingInterfaceId = 5;
inline constexpr std::uint32_t kStartSetUpMessage = 6;
inline constexpr const char* kHostSender = "SKSE";

using HandleGetterFn = std::uint32_t (*)();
using HostMessageListener = void (*)(void* message);
using InterfaceGetterFn = void* (*)(std::uint32_t id);
using RegisterListenerFn = std::uint64_t (*)(std::uint32_t handle, const char* sender,
                                             HostMessageListener listener);

namespace query_record {
using RuntimeVersion = Field<std::uint32_t, 0x04>;
using EditorFlag = Field<std::uint32_t, 0x0C>;
using HandleGetter = Field<HandleGetterFn, 0x18>;
} // namespace query_record

namespace plugin_descriptor {
using DescriptorVersion = Field<std::uint32_t, 0x00>;
using Name = Field<const char*, 0x08>;
using PluginVersion = Field<std::uint32_t, 0x10>;
} // namespace plugin_descriptor

namespace load_interface {
using InterfaceGetter = Field<InterfaceGetterFn, 0x10>;
} // namespace load_interface

namespace messaging {
using RegisterListener = Field<RegisterListenerFn, 0x08>;
} // namespace messaging

namespace message {
using Type = Field<std::uint32_t, 0x08>;
} // namespace message

} // namespace veerbolt::host
