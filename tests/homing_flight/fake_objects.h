#pragma once
// Tiny stand-ins for game objects, for tests that call the hooks directly: a block of bytes whose
// first 8 hold a pointer to a table of explicit slot functions, like the game's objects.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "game/layouts.h"

namespace homing_test {

class FakeObject {
public:
    FakeObject();
    FakeObject(const FakeObject&) = delete;
    FakeObject& operator=(const FakeObject&) = delete;

    void* Address() { return bytes_.data(); }
    std::vector<std::byte> Bytes() const { return {bytes_.begin(), bytes_.end()}; }

    template <class Field, class T>
    void Set(const T& value) {
        Field::Write(Address(), value);
    }
    template <class Field>
    auto Get() {
        return Field::Read(Address());
    }

    // Answers of the slots the plug-in calls.
    void* sceneNode = nullptr;      // GetSceneNode
    int sceneNodeAnswers = 1 << 30; // calls answered with sceneNode; later ones get null
    std::uint8_t excluded = 0;      // ExclusionTest
    void* namedNode = nullptr;      // FindNodeByName
    std::function<void()> onGetSceneNode;

    // What the slots saw.
    int sceneNodeCalls = 0;
    std::vector<bool> exclusionArguments;
    std::vector<const char* const*> nameHolderArguments;

private:
    static FakeObject& Of(void* object);
    static void* GetSceneNode(void* object);
    static std::uint64_t ExclusionTest(void* object, bool always);
    static void* FindNodeByName(void* node, const char* const* nameHolder);

    // The last 8 bytes, which the plug-in never reads, lead the slot functions back here.
    using Self = veerbolt::game::Field<FakeObject*, 0x2F8>;
    alignas(16) std::array<std::byte, 0x300> bytes_{};
    std::array<void*, 160> table_{};
};

inline FakeObject& FakeObject::Of(void* object) {
    return *Self::Read(object);
}

inline void* FakeObject::GetSceneNode(void* object) {
    FakeObject& self = Of(object);
    if (self.onGetSceneNode) {
        self.onGetSceneNode();
    }
    return self.sceneNodeCalls++ < self.sceneNodeAnswers ? self.sceneNode : nullptr;
}

// A truth value fills one byte; the rest of the register holds junk, as the game's may.
inline std::uint64_t FakeObject::ExclusionTest(void* object, bool always) {
    FakeObject& self = Of(object);
    self.exclusionArguments.push_back(always);
    return 0xA5A5A5A5A5A5A500ull | self.excluded;
}

inline void* FakeObject::FindNodeByName(void* node, const char* const* nameHolder) {
    FakeObject& self = Of(node);
    self.nameHolderArguments.push_back(nameHolder);
    return self.namedNode;
}

inline FakeObject::FakeObject() {
    using namespace veerbolt::game;
    table_[reference::GetSceneNode::kByteOffset / 8] = reinterpret_cast<void*>(&GetSceneNode);
    table_[reference::ExclusionTest::kByteOffset / 8] = reinterpret_cast<void*>(&ExclusionTest);
    table_[scene_node::FindNodeByName::kByteOffset / 8] = reinterpret_cast<void*>(&FindNodeByName);
    Field<void**, 0x00>::Write(Address(), table_.data());
    Self::Write(Address(), this);
}

} // namespace homing_test
