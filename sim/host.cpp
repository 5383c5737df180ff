#include "sim/host.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sim/module_loader.h"

namespace sim {
namespace {

// The records' sizes and field offsets, as the host lays them out (64-bit).
constexpr std::size_t kQueryRecordSize = 0x20;
constexpr std::size_t kQueryRuntimeVersion = 0x04;
constexpr std::size_t kQueryEditorFlag = 0x0C;
constexpr std::size_t kQueryHandleGetter = 0x18;

constexpr std::size_t kDescriptorSize = 0x18;
constexpr std::size_t kDescriptorVersion = 0x00;
constexpr std::size_t kDescriptorFillerBytes = 0x04;
constexpr std::size_t kDescriptorName = 0x08;
constexpr std::size_t kDescriptorPluginVersion = 0x10;

constexpr std::size_t kLoadInterfaceSize = 0x28;
constexpr std::size_t kLoadInterfaceGetter = 0x10;

constexpr std::size_t kMessagingSize = 0x28;
constexpr std::size_t kMessagingRegisterListener = 0x08;

constexpr std::size_t kMessageSize = 0x18;
constexpr std::size_t kMessageSender = 0x00;
constexpr std::size_t kMessageType = 0x08;

constexpr std::uint32_t kMessagingInterfaceId = 5;
constexpr char kHostSender[] = "SKSE";

// Bytes the plug-in has no business reading: a value that stands out in a debugger.
constexpr std::byte kUnusedByte{0xCD};

using QueryFn = bool (*)(const void* record, void* descriptor);
using LoadFn = bool (*)(const void* loadInterface);
using ListenerFn = void (*)(void* message);

template <std::size_t Size>
using Record = std::array<std::byte, Size>;

template <class T, std::size_t Size>
void Put(Record<Size>& record, std::size_t offset, T value) {
    static_assert(sizeof(T) <= Size);
    std::memcpy(record.data() + offset, &value, sizeof value);
}

template <class T, std::size_t Size>
T Get(const Record<Size>& record, std::size_t offset) {
    T value;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

template <std::size_t Size>
Record<Size> UnusedRecord() {
    Record<Size> record;
    record.fill(kUnusedByte);
    return record;
}

[[noreturn]] void Fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "host double: %s: %s\n", what, path.c_str());
    std::abort();
}

// The host's functions are plain functions without a `this`: they reach the host through this.
Host* CurrentHost = nullptr;

// The messaging interface the interface getter hands out for id 5.
Record<kMessagingSize> MessagingInterface = UnusedRecord<kMessagingSize>();

} // namespace

// The host's side of the handshake, with access to the host's records.
struct Host::Callbacks {
    static std::uint32_t HandleGetter() {
        ++CurrentHost->handleGetterCalls_;
        return CurrentHost->handle_;
    }

    static void* InterfaceGetter(std::uint32_t id) {
        Host& host = *CurrentHost;
        host.interfaceRequests_.push_back(id);
        if (id != kMessagingInterfaceId || !host.offerMessaging_) {
            return nullptr;
        }
        return MessagingInterface.data();
    }

    static bool RegisterListener(std::uint32_t handle, const char* sender, void* listener) {
        CurrentHost->registrations_.push_back({handle, sender != nullptr ? sender : "", listener});
        return true;
    }
};

Host::Host(const std::string& modulePath) : path_(modulePath) {
    if (CurrentHost != nullptr) {
        Fail("one host at a time", path_);
    }
    std::string error;
    module_ = OpenModule(path_, &error);
    if (module_ == nullptr) {
        Fail(error.c_str(), path_);
    }
    CurrentHost = this;
    Put(MessagingInterface, kMessagingRegisterListener, &Callbacks::RegisterListener);
}

Host::~Host() {
    // Unloading runs the plug-in's exit-time actions, as the end of the game process does. The next
    // host must find the plug-in as freshly loaded, so the module has to be gone.
    CloseModule(module_);
    CurrentHost = nullptr;
    if (IsModuleLoaded(path_)) {
        Fail("the module stayed loaded after unloading", path_);
    }
}

QueryResult Host::Query(std::uint32_t runtimeVersion, std::uint32_t editor, std::uint32_t handle) {
    auto query = reinterpret_cast<QueryFn>(Export("SKSEPlugin_Query"));
    if (query == nullptr) {
        Fail("no export SKSEPlugin_Query", path_);
    }
    handle_ = handle;

    auto record = UnusedRecord<kQueryRecordSize>();
    Put(record, kQueryRuntimeVersion, runtimeVersion);
    Put(record, kQueryEditorFlag, editor);
    Put(record, kQueryHandleGetter, &Callbacks::HandleGetter);

    Record<kDescriptorSize> descriptor{};
    Put(descriptor, kDescriptorFillerBytes, kDescriptorFiller);

    QueryResult result;
    result.accepted = query(record.data(), descriptor.data());
    result.descriptorVersion = Get<std::uint32_t>(descriptor, kDescriptorVersion);
    // Copied at once: the text lives in the module, which goes away with the host.
    if (const auto* name = Get<const char*>(descriptor, kDescriptorName)) {
        result.name = name;
    }
    result.pluginVersion = Get<std::uint32_t>(descriptor, kDescriptorPluginVersion);
    result.descriptorBytes4To7 = Get<std::uint32_t>(descriptor, kDescriptorFillerBytes);
    return result;
}

bool Host::Load(bool messaging) {
    auto load = reinterpret_cast<LoadFn>(Export("SKSEPlugin_Load"));
    if (load == nullptr) {
        Fail("no export SKSEPlugin_Load", path_);
    }
    offerMessaging_ = messaging;

    auto loadInterface = UnusedRecord<kLoadInterfaceSize>();
    Put(loadInterface, kLoadInterfaceGetter, &Callbacks::InterfaceGetter);
    return load(loadInterface.data());
}

void Host::SendMessage(std::uint32_t type) {
    auto message = UnusedRecord<kMessageSize>();
    Put(message, kMessageSender, kHostSender);
    Put(message, kMessageType, type);
    // By index: a listener may register further listeners.
    for (std::size_t i = 0; i < registrations_.size(); ++i) {
        if (registrations_[i].sender == kHostSender) {
            reinterpret_cast<ListenerFn>(registrations_[i].listener)(message.data());
        }
    }
}

void* Host::Export(const char* name) const {
    return FindModuleSymbol(module_, name);
}

std::string PluginModulePath() {
    return ModulePathFromBuildTree(VEERBOLT_PLUGIN_PATH);
}

} // namespace sim
