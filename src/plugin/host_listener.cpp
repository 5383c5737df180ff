#include "plugin/host_listener.h"

#include "homing/lock_on.h"
#include "homing/shot_sinks.h"
#include "plugin/host_records.h"

namespace veerbolt {

constinit std::uint32_t PluginHandle = 0xFFFFFFFF;

void OnHostMessage(void* message) {
    if (host::message::Type::Read(message) != host::kStartSetUpMessage) {
        return;
    }
    // The companion link is set before any sink that reads it is attached.
    DetectLockOn();
    AttachShotSinks();
}

} // namespace veerbolt
