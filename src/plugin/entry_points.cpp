// The two functions the SKSE64 host calls by name.

#include <cstdint>

#include "homing/steering_hook.h"
#include "homing/toggle_hook.h"
#include "log/debug_log.h"
#include "platform/compiler.h"
#include "plugin/host_listener.h"
#include "plugin/host_records.h"

using namespace veerbolt;

extern "C" VEERBOLT_EXPORT bool SKSEPlugin_Query(const void* record, void* descriptor) {
    // The log is opened first so every message of the query and load steps is logged.
    OpenDebugLog();

    // The descriptor is filled before any check, so the host has a name and versions even for a
    // refused plug-in.
    host::plugin_descriptor::DescriptorVersion::Write(descriptor, 1);
    host::plugin_descriptor::Name::Write(descriptor, "Veerbolt plugin");
    host::plugin_descriptor::PluginVersion::Write(descriptor, 1);

    // The handle is stored before the editor check, so it is kept even when the query refuses.
    PluginHandle = host::query_record::HandleGetter::Read(record)();

    if (host::query_record::EditorFlag::Read(record) != 0) {
        LogMessage("loaded in editor, marking as incompatible");
        return false;
    }
    // Only this one runtime version is accepted; any other value falls through to the refusal.
    if (host::query_record::RuntimeVersion::Read(record) == host::kRuntime1_5_39) {
        return true;
    }
    LogMessage("This plugin is not compatible with this versin of game.");
    return false;
}

extern "C" VEERBOLT_EXPORT bool SKSEPlugin_Load(const void* loadInterface) {
    LogMessage("Load");

    // The hooks go in before the messaging lookup, so they stay installed even when messaging is
    // missing and Load still succeeds.
    InstallProjectileHooks();
    InstallToggleHook();

    void* messaging =
        host::load_interface::InterfaceGetter::Read(loadInterface)(host::kMessagingInterfaceId);
    if (messaging == nullptr) {
        // Without the listener no set-up message arrives: no companion detection and no sinks.
        LogMessage("Messaging interface not available; homing stays inactive");
        return true;
    }
    host::messaging::RegisterListener::Read(messaging)(PluginHandle, host::kHostSender,
                                                       &OnHostMessage);
    return true;
}
