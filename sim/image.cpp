#include "sim/image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sim/game_layout.h"

namespace sim {
namespace {

using namespace layout::image;

constexpr std::size_t kPage = 0x1000;
constexpr std::uint32_t kReadOnly = 0x02;
constexpr std::uint32_t kReadWrite = 0x04;
constexpr std::uint32_t kExecuteRead = 0x20;
constexpr std::size_t kStubSize = 12;
constexpr std::size_t kDescriptorSize = 0x40;

struct Extent {
    std::uintptr_t offset;
    std::size_t size;
    std::uint32_t protection;
};

constexpr std::uintptr_t kFunctionOffsets[] = {
    kProjectileUpdate, kToggleHandler,  kShowNotification,   kLookupRefByHandle, kEligibilityTest1,
    kEligibilityTest2, kLookupFormById, kRuntimeDynamicCast, kGetEventSources,   kAttachSink,
};

// Every piece of the image with its final protection; pages are shared only by equals.
std::vector<Extent> Extents() {
    std::vector<Extent> extents;
    for (auto offset : kFunctionOffsets) {
        extents.push_back({offset, kStubSize, kExecuteRead});
    }
    const std::size_t projectileTable = layout::kProjectileTableSlots * sizeof(void*);
    extents.push_back({kProjectileTableA, projectileTable, kReadOnly});
    extents.push_back({kProjectileTableB, projectileTable, kReadOnly});
    extents.push_back({kToggleHandlerTable, layout::kToggleTableSlots * sizeof(void*), kReadOnly});
    extents.push_back({kCastFromDescriptor, kDescriptorSize, kReadOnly});
    extents.push_back({kCastToDescriptor, kDescriptorSize, kReadOnly});
    extents.push_back({kActorListSingleton, sizeof(void*), kReadWrite});
    extents.push_back({kSkippedHandle, sizeof(std::uint32_t), kReadWrite});
    extents.push_back({kPlayerPointer, sizeof(void*), kReadWrite});
    return extents;
}

std::uintptr_t PageOf(std::uintptr_t offset) {
    return offset & ~(kPage - 1);
}

void WriteStub(std::byte* at, void* target) {
    // movabs rax, target; jmp rax
    const unsigned char prefix[2] = {0x48, 0xB8};
    const unsigned char jump[2] = {0xFF, 0xE0};
    std::memcpy(at, prefix, sizeof prefix);
    std::memcpy(at + 2, &target, sizeof target);
    std::memcpy(at + 10, jump, sizeof jump);
}

void FillTable(void** table, std::size_t slots, void* value) {
    for (std::size_t i = 0; i < slots; ++i) {
        table[i] = value;
    }
}

} // namespace

Image::Image() : region_(AcquireImageRegion()) {
    if (region_.base == nullptr || region_.size < kSize ||
        region_.usableFrom > PageOf(kLowestOffset)) {
        std::fprintf(stderr, "simulated game: no room for the game image\n");
        std::abort();
    }
}

void Image::Build(const ImageHandlers& handlers) {
    const auto extents = Extents();
    for (const auto& extent : extents) {
        for (auto page = PageOf(extent.offset); page < extent.offset + extent.size; page += kPage) {
            SetImageProtection(At<std::byte>(page), kPage, kReadWrite);
            std::memset(At<std::byte>(page), 0, kPage);
        }
    }

    const std::pair<std::uintptr_t, void*> stubs[] = {
        {kProjectileUpdate, handlers.projectileUpdate},
        {kToggleHandler, handlers.toggleHandler},
        {kShowNotification, handlers.showNotification},
        {kLookupRefByHandle, handlers.lookupRefByHandle},
        {kEligibilityTest1, handlers.eligibilityTest1},
        {kEligibilityTest2, handlers.eligibilityTest2},
        {kLookupFormById, handlers.lookupFormById},
        {kRuntimeDynamicCast, handlers.runtimeDynamicCast},
        {kGetEventSources, handlers.getEventSources},
        {kAttachSink, handlers.attachSink},
    };
    for (const auto& [offset, target] : stubs) {
        WriteStub(At<std::byte>(offset), target);
    }

    for (auto table : {kProjectileTableA, kProjectileTableB}) {
        FillTable(At<void*>(table), layout::kProjectileTableSlots, handlers.unexpectedSlot);
        *Slot(table, layout::kSceneNodeSlot) = handlers.projectileSceneNode;
        *Slot(table, layout::kProjectileUpdateSlot) = handlers.replacedProjectileSlot;
    }
    FillTable(At<void*>(kToggleHandlerTable), layout::kToggleTableSlots, handlers.unexpectedSlot);
    *Slot(kToggleHandlerTable, layout::kToggleHandleSlot) = handlers.replacedToggleSlot;

    std::snprintf(At<char>(kCastFromDescriptor + 16), kDescriptorSize - 16, ".?AVSimForm@@");
    std::snprintf(At<char>(kCastToDescriptor + 16), kDescriptorSize - 16, ".?AVSimSpell@@");

    for (const auto& extent : extents) {
        for (auto page = PageOf(extent.offset); page < extent.offset + extent.size; page += kPage) {
            SetImageProtection(At<std::byte>(page), kPage, extent.protection);
        }
    }
}

std::vector<std::byte> Image::Snapshot() const {
    std::vector<std::byte> bytes;
    for (const auto& extent : Extents()) {
        for (auto page = PageOf(extent.offset); page < extent.offset + extent.size; page += kPage) {
            const std::byte* start = At<std::byte>(page);
            bytes.insert(bytes.end(), start, start + kPage);
        }
    }
    return bytes;
}

} // namespace sim
