#include "sim/host.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "sim/host_start_up.h"
#include "sim/module_loader.h"

namespace sim {
namespace {

// The records' sizes and field offsets, as the host lays them out (64-bit). The host hands one
// interface record to both exports: the query reads its versions and the handle getter, the load
// its interface getter. The step-by-step tests give each export a record of its own, holding only
// the fields that export may read.
constexpr std::size_t kInterfaceRecordSize = 0x28;
constexpr std::size_t kInterfaceRuntimeVersion = 0x04;
constexpr std::size_t kInterfaceEditorFlag = 0x0C;
constexpr std::size_t kInterfaceGetter = 0x10;
constexpr std::size_t kInterfaceHandleGetter = 0x18;

constexpr std::size_t kDescriptorSize = 0x18;
constexpr std::size_t kDescriptorVersion = 0x00;
constexpr std::size_t kDescriptorFillerBytes = 0x04;
constexpr std::size_t kDescriptorName = 0x08;
constexpr std::size_t kDescriptorPluginVersion = 0x10;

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

Host::Host(const std::string& modulePath, bool loadNow) : path_(modulePath) {
    if (CurrentHost != nullptr) {
        Fail("one host at a time", path_);
    }
    CurrentHost = this;
    Put(MessagingInterface, kMessagingRegisterListener, &Callbacks::RegisterListener);
    if (loadNow) {
        Open();
    }
}

Host::~Host() {
    ClosePlugin();
    CurrentHost = nullptr;
}

void Host::Open() {
    if (opened_) {
        Fail("the module was loaded once by this host already", path_);
    }
    opened_ = true;
    std::string error;
    module_ = OpenModule(path_, &error);
    if (module_ == nullptr) {
        Fail(error.c_str(), path_);
    }
}

void Host::ClosePlugin() {
    if (module_ == nullptr) {
        return;
    }
    // Unloading runs the plug-in's exit-time actions, as the end of the game process does. The next
    // host must find the plug-in as freshly loaded, so the module has to be gone.
    CloseModule(module_);
    module_ = nullptr;
    if (IsModuleLoaded(path_)) {
        Fail("the module stayed loaded after unloading", path_);
    }
}

StartUpResult Host::StartUp(const StartUpSettings& settings) {
    struct Work {
        Host& host;
        const StartUpSettings& settings;
        StartUpResult result;
        std::exception_ptr failure;
    } work{*this, settings, {}, nullptr};
    // Nothing may unwind through the start-up's frames, which on Windows are the system loader's.
    RunAsHostStartUp(
        [](void* context) {
            Work& w = *static_cast<Work*>(context);
            try {
                w.result = w.host.StartUpSteps(w.settings);
            } catch (...) {
                w.failure = std::current_exception();
            }
        },
        &work);
    if (work.failure) {
        std::rethrow_exception(work.failure);
    }
    return work.result;
}

StartUpResult Host::StartUpSteps(const StartUpSettings& settings) {
    Open();
    if (settings.loaded) {
        settings.loaded(module_);
    }
    handle_ = settings.handle;
    offerMessaging_ = settings.messaging;
    auto record = UnusedRecord<kInterfaceRecordSize>();
    Put(record, kInterfaceRuntimeVersion, settings.runtimeVersion);
    Put(record, kInterfaceEditorFlag, settings.editor);
    Put(record, kInterfaceGetter, &Callbacks::InterfaceGetter);
    Put(record, kInterfaceHandleGetter, &Callbacks::HandleGetter);

    StartUpResult result;
    result.query = CallQuery(record.data());
    if (!result.query.accepted) {
        ClosePlugin();
        return result;
    }
    result.loadAnswer = CallLoad(record.data());
    SendMessage(kPostLoadMessage);
    SendMessage(kPostPostLoadMessage);
    return result;
}

QueryResult Host::Query(std::uint32_t runtimeVersion, std::uint32_t editor, std::uint32_t handle) {
    handle_ = handle;
    auto record = UnusedRecord<kInterfaceRecordSize>();
    Put(record, kInterfaceRuntimeVersion, runtimeVersion);
    Put(record, kInterfaceEditorFlag, editor);
    Put(record, kInterfaceHandleGetter, &Callbacks::HandleGetter);
    return CallQuery(record.data());
}

bool Host::Load(bool messaging) {
    offerMessaging_ = messaging;
    auto record = UnusedRecord<kInterfaceRecordSize>();
    Put(record, kInterfaceGetter, &Callbacks::InterfaceGetter);
    return CallLoad(record.data());
}

QueryResult Host::CallQuery(const void* record) {
    auto query = reinterpret_cast<QueryFn>(Export("SKSEPlugin_Query"));
    if (query == nullptr) {
        Fail("no export SKSEPlugin_Query", path_);
    }
    Record<kDescriptorSize> descriptor{};
    Put(descriptor, kDescriptorFillerBytes, kDescriptorFiller);

    QueryResult result;
    result.accepted = query(record, descriptor.data());
    result.descriptorVersion = Get<std::uint32_t>(descriptor, kDescriptorVersion);
    // Copied at once: the text lives in the module, which goes away with the host.
    if (const auto* name = Get<const char*>(descriptor, kDescriptorName)) {
        result.name = name;
    }
    result.pluginVersion = Get<std::uint32_t>(descriptor, kDescriptorPluginVersion);
    result.descriptorBytes4To7 = Get<std::uint32_t>(descriptor, kDescriptorFillerBytes);
    return result;
}

bool Host::CallLoad(const void* record) {
    auto load = reinterpret_cast<LoadFn>(Export("SKSEPlugin_Load"));
    if (load == nullptr) {
        Fail("no export SKSEPlugin_Load", path_);
    }
    return load(record);
}

void Host::SendMessage(std::uint32_t type) {
    messagesSent_.push_back(type);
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
    return module_ != nullptr ? FindModuleSymbol(module_, name) : nullptr;
}

std::string PluginModulePath() {
    return ModulePathFromBuildTree(VEERBOLT_PLUGIN_PATH);
}

} // namespace sim
