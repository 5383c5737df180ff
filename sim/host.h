#pragma once
// The SKSE64 host double: loads the plug-in module by path, calls its two exports with host
// records laid out as the host lays them out, records the listener registration and delivers
// messages. Unloading the module (the destructor) runs its exit-time actions, as at game exit.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct QueryResult {
    bool accepted = false;
    std::uint32_t descriptorVersion = 0;
    std::string name; // the plug-in name the descriptor points to
    std::uint32_t pluginVersion = 0;
    std::uint32_t descriptorBytes4To7 = 0; // must still hold the host's filler
};

struct ListenerRegistration {
    std::uint32_t handle = 0;
    std::string sender;
    void* listener = nullptr;
};

// The host's messages, by the host's own names. The plug-in acts on "input loaded" alone: it runs
// the plug-in's set-up (companion detection, then the shot sinks attached). "Data loaded" is
// another message, sent after it; taking one for the other would leave homing never started.
inline constexpr std::uint32_t kPostLoadMessage = 0;     // after every plug-in's load
inline constexpr std::uint32_t kPostPostLoadMessage = 1; // after every plug-in's post load
inline constexpr std::uint32_t kInputLoadedMessage = 6;  // later, once the game's input is loaded
inline constexpr std::uint32_t kDataLoadedMessage = 8;   // once the game's data is loaded

class Host {
public:
    static constexpr std::uint32_t kRuntime1_5_39 = 0x01050270;
    static constexpr std::uint32_t kDescriptorFiller = 0xA5A5A5A5;

    // Loads the module (dlopen / LoadLibraryW); aborts the test run when it can't.
    explicit Host(const std::string& modulePath);
    ~Host(); // unloads the module
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    QueryResult Query(std::uint32_t runtimeVersion = kRuntime1_5_39, std::uint32_t editor = 0,
                      std::uint32_t handle = 42);
    // Calls SKSEPlugin_Load; `messaging` false makes the interface getter return null.
    bool Load(bool messaging = true);
    // Delivers a message of `type` to every registered listener (from "SKSE"). windows.h defines
    // SendMessage as a macro: a file that includes it undefines SendMessage after it.
    void SendMessage(std::uint32_t type);

    std::uint32_t HandleGetterCalls() const { return handleGetterCalls_; }
    const std::vector<std::uint32_t>& InterfaceRequests() const { return interfaceRequests_; }
    const std::vector<ListenerRegistration>& Registrations() const { return registrations_; }

    // A module export by name, or null.
    void* Export(const char* name) const;

private:
    struct Callbacks; // the host functions the plug-in calls

    std::string path_;
    void* module_ = nullptr;
    std::uint32_t handle_ = 0;
    bool offerMessaging_ = true;
    std::uint32_t handleGetterCalls_ = 0;
    std::vector<std::uint32_t> interfaceRequests_;
    std::vector<ListenerRegistration> registrations_;
};

// Path of the plug-in module that this build made (Veerbolt.so or Veerbolt.dll).
std::string PluginModulePath();

} // namespace sim
