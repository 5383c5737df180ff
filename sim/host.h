#pragma once
// The SKSE64 host double: loads the plug-in module by path, calls its two exports with host
// records laid out as the host lays them out, records the listener registration and delivers
// messages. Unloading the module (the destructor) runs its exit-time actions, as at game exit.
//
// Two ways to start a plug-in. StartUp does what the host does at game start, in its order: one
// interface record for the query and the load, no load after a refused query (the module unloaded
// at once), messages 0 and 1 after the load; on Windows all of it inside a DLL's start-up, under
// the loader lock, as the host's own DLL does it. Message 6 comes later, when the caller sends it.
// Or the host's steps one at a time (Query, Load, SendMessage), for tests that are stricter than
// the host: separate records full of bytes the plug-in must not read, a load without a query.

#include <cstdint>
#include <functional>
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

// What the host's start-up hands the plug-in.
struct StartUpSettings {
    std::uint32_t runtimeVersion = 0x01050270; // 1.5.39
    std::uint32_t editor = 0;
    std::uint32_t handle = 42;
    bool messaging = true; // false: the interface getter answers null for every id
    // Called once the module is loaded and before it is queried, with the module's handle; under
    // the loader lock on Windows. An exception it throws ends the start-up and comes out of
    // StartUp.
    std::function<void(void* module)> loaded;
};

struct StartUpResult {
    QueryResult query;
    bool loadAnswer = false; // what SKSEPlugin_Load said; false when it was not called
};

class Host {
public:
    static constexpr std::uint32_t kRuntime1_5_39 = 0x01050270;
    static constexpr std::uint32_t kDescriptorFiller = 0xA5A5A5A5;

    // Loads the module (dlopen / LoadLibraryW) at once, unless `loadNow` is false: then StartUp or
    // Open loads it. Aborts the test run when it can't.
    explicit Host(const std::string& modulePath, bool loadNow = true);
    ~Host(); // unloads the module
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host's start-up at game start, in the host's order (see the top of this file): loads
    // the module, queries it, and unless it refused, loads it and sends messages 0 and 1. A refused
    // module is unloaded before this returns, its exit-time actions run. The host must not have
    // loaded the module yet.
    StartUpResult StartUp(const StartUpSettings& settings = {});
    // Loads the module now, for the steps one at a time. The host must not have loaded it yet.
    void Open();
    // Whether this host has loaded the module, and whether it still holds it.
    bool Opened() const { return opened_; }
    bool ModuleLoaded() const { return module_ != nullptr; }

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
    // The types of the messages sent, in order, whether a listener took them or not.
    const std::vector<std::uint32_t>& MessagesSent() const { return messagesSent_; }

    // A module export by name, or null.
    void* Export(const char* name) const;

private:
    struct Callbacks; // the host functions the plug-in calls

    void ClosePlugin();
    StartUpResult StartUpSteps(const StartUpSettings& settings);
    QueryResult CallQuery(const void* record);
    bool CallLoad(const void* record);

    std::string path_;
    void* module_ = nullptr;
    bool opened_ = false;
    std::uint32_t handle_ = 0;
    bool offerMessaging_ = true;
    std::uint32_t handleGetterCalls_ = 0;
    std::vector<std::uint32_t> interfaceRequests_;
    std::vector<ListenerRegistration> registrations_;
    std::vector<std::uint32_t> messagesSent_;
};

// Path of the plug-in module that this build made (Veerbolt.so or Veerbolt.dll).
std::string PluginModulePath();

} // namespace sim
