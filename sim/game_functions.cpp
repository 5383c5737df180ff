// The game functions and virtual slots that the plug-in reaches through the image and the world's
// tables. Each records its call. Truth values come back with junk in the upper bytes of the
// register and true as 0x80, so that a plug-in reading more than one byte, or testing for 1, is
// caught.

#include "sim/game_functions.h"

#include <cstring>

#include "sim/game_layout.h"
#include "sim/game_objects.h"
#include "sim/image_symbols.h"

namespace sim {
namespace {

// Set by BindGameFunctions. Every handler reads it through Parts() without a check, so the parts
// must be bound before any stub or slot handler is reached.
const GameFunctionParts* bound = nullptr;

const GameFunctionParts& Parts() {
    return *bound;
}

// Turns a pointer into the integer form GameCall::args holds. A null pointer records as 0.
template <class T>
std::uint64_t Bits(T* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Only the low byte carries the answer: 0x80 for true, 0x00 for false. So a caller comparing the
// whole register with 1 sees neither value, and one testing the low byte for nonzero reads it
// right.
std::uint64_t Truth(bool value) {
    return value ? 0xA5A5A5A5A5A5A580ull : 0xA5A5A5A5A5A5A500ull;
}

// Callers treat a null result as "not an actor's reference", and their tests then answer false.
Actor::Impl* ActorOf(const void* reference) {
    return OwnerOf<Actor::Impl>(reference, ObjectType::Reference);
}

// One projectile update as the game makes it, recorded as `fn`.
void UpdateAs(GameFn fn, void* object, std::uint64_t value) {
    // The call is recorded before anything moves, so the record stands even when the object is
    // null or belongs to no projectile. Only a real projectile is handed over and advanced.
    Parts().records.Record({fn, {Bits(object), value}, object});
    if (auto* projectile = OwnerOf<Projectile::Impl>(object, ObjectType::Projectile)) {
        HandOver(*projectile);
        Parts().physics.Advance(*projectile);
    }
}

std::uint64_t GameProjectileUpdate(void* object, std::uint64_t value) {
    UpdateAs(GameFn::GameProjectileUpdate, object, value);
    // The result depends on `value` and differs from kReplacedSlotResult, so a caller can tell
    // which update actually ran.
    return Game::UpdateResultFor(value);
}

std::uint64_t GameToggleHandler(void* handler, void* event, void* controlData) {
    Parts().records.Record(
        {GameFn::GameToggleHandler, {Bits(handler), Bits(event), Bits(controlData)}});
    return Game::kToggleHandlerResult;
}

// `show` is recorded by its low byte only. A null text is recorded as address 0 and noted as an
// empty notification.
std::uint64_t ShowNotification(const char* text, const void* zero, std::uint64_t show) {
    CallRecords& records = Parts().records;
    records.Record({GameFn::ShowNotification, {Bits(text), Bits(zero), show & 0xFF}});
    records.Notify(text != nullptr ? text : "");
    return Game::kNotificationResult;
}

// `handle` is dereferenced unconditionally. The fixed return value carries no meaning, so the
// answer is only what lands in `*reference`.
std::uint64_t LookupRefByHandle(const std::uint32_t* handle, void** reference) {
    // A handle without a reference leaves the out-slot as it was: the caller nulls it first.
    const auto [found, given] = Parts().handles.Resolve(*handle);
    if (given) {
        *reference = found;
    }
    // The subject and answer are `found` whether or not the out-slot was written.
    Parts().records.Record(
        {GameFn::LookupRefByHandle, {Bits(handle), Bits(reference), *handle}, found, Bits(found)});
    return 0xDEAD0000DEADull;
}

// Anything that is not an actor's reference is ineligible, whatever the player argument is.
std::uint64_t EligibilityTest1(void* player, void* candidate) {
    const Actor::Impl* actor = ActorOf(candidate);
    const bool eligible = actor != nullptr && actor->desc.eligibilityTest1;
    Parts().records.Record(
        {GameFn::EligibilityTest1, {Bits(player), Bits(candidate)}, candidate, eligible});
    return Truth(eligible);
}

std::uint64_t EligibilityTest2(void* player, void* candidate, void* scratch) {
    const std::uint64_t junk = 0x5C2A7C4F5C2A7C4Full; // the game fills it; nobody reads it
    // Eight bytes are written into `scratch` before anything else, so it must point at that much
    // writable memory.
    std::memcpy(scratch, &junk, sizeof junk);
    const Actor::Impl* actor = ActorOf(candidate);
    const bool eligible = actor != nullptr && actor->desc.eligibilityTest2;
    Parts().records.Record({GameFn::EligibilityTest2,
                            {Bits(player), Bits(candidate), Bits(scratch)},
                            candidate,
                            eligible});
    return Truth(eligible);
}

void* LookupFormById(std::uint64_t formIdRegister) {
    // Only the low 32 bits of the register are the id. For example, 0xFFFFFFFF00012FCD looks up
    // 0x00012FCD.
    const auto formId = static_cast<std::uint32_t>(formIdRegister);
    void* form = Parts().spells.FormOf(formId);
    Parts().records.Record({GameFn::LookupFormById, {formId}, nullptr, Bits(form)});
    return form;
}

// The cast's answer: the object as a spell, or null when it is none or the call is not the cast
// of a spell form.
void* CastToSpell(void* object, std::uint64_t vfDelta, const void* from, const void* to,
                  std::uint64_t isReference) {
    const Image& image = Parts().image;
    // Both type descriptors must be the image's exact addresses, and only the low 32 bits of
    // vfDelta and isReference must be zero. So a vfDelta of 0xFFFFFFFF00000000 still passes.
    if (object == nullptr || from != image.At<void>(layout::image::kCastFromTypeDescriptor) ||
        to != image.At<void>(layout::image::kCastToTypeDescriptor) || (vfDelta & 0xFFFFFFFF) != 0 ||
        (isReference & 0xFFFFFFFF) != 0) {
        return nullptr;
    }
    // Even with matching arguments, only a form the spell registry accepts comes back. Any other
    // object gives null.
    return Parts().spells.CastsAsSpell(object) ? object : nullptr;
}

void* RuntimeDynamicCast(void* object, std::uint64_t vfDelta, const void* from, const void* to,
                         std::uint64_t isReference) {
    void* spell = CastToSpell(object, vfDelta, from, to, isReference);
    // The record holds the masked values, matching what CastToSpell judged.
    Parts().records.Record(
        {GameFn::RuntimeDynamicCast,
         {Bits(object), vfDelta & 0xFFFFFFFF, Bits(from), Bits(to), isReference & 0xFFFFFFFF},
         nullptr,
         Bits(spell)});
    return spell;
}

void* GetEventSources() {
    void* holder = Parts().sinks.Holder();
    Parts().records.Record({GameFn::GetEventSources, {}, nullptr, Bits(holder)});
    return holder;
}

std::uint64_t AttachSink(void* source, void* sink) {
    Parts().records.Record({GameFn::AttachSink, {Bits(source), Bits(sink)}});
    // The call is recorded before the sink is attached.
    Parts().sinks.Attach(source, sink);
    return 0;
}

void* ProjectileSceneNode(void* object) {
    const auto* projectile = OwnerOf<Projectile::Impl>(object, ObjectType::Projectile);
    // The answer is null both for a non-projectile pointer and for a projectile without a scene
    // node record.
    void* node =
        projectile != nullptr && projectile->node != nullptr ? projectile->node->object : nullptr;
    Parts().records.Record({GameFn::GetSceneNode, {Bits(object)}, object, Bits(node)});
    return node;
}

// Slot 134 as the game ships it: the class's own update, which moves the projectile like the
// game's update does but is recorded apart, so that a hook calling the old slot value shows.
std::uint64_t ReplacedProjectileSlot(void* object, std::uint64_t value) {
    // The projectile moves exactly as in GameProjectileUpdate. Only the recorded function and the
    // return value differ.
    UpdateAs(GameFn::ReplacedSlot, object, value);
    return Game::kReplacedSlotResult;
}

std::uint64_t ReplacedToggleSlot(void* handler, void* event, void* /*controlData*/) {
    // controlData is neither read nor recorded here, so only two arguments appear.
    Parts().records.Record({GameFn::ReplacedSlot, {Bits(handler), Bits(event)}});
    return Game::kReplacedSlotResult;
}

std::uint64_t UnexpectedSlot(void* object) {
    // Any slot without a dedicated handler lands here. It records the object and returns 0.
    Parts().records.Record({GameFn::UnexpectedSlot, {Bits(object)}, object});
    return 0;
}

std::uint64_t ScanExclusionTest(void* reference) {
    const Actor::Impl* actor = ActorOf(reference);
    const bool excludes = actor != nullptr && actor->desc.scanExclusionTest;
    Parts().records.Record({GameFn::ScanExclusionTest, {Bits(reference)}, reference, excludes});
    return Truth(excludes);
}

void* ReferenceSceneNode(void* reference) {
    // The consultation is noted before the reference is checked, so it happens for non-actor
    // references too. This handler and ExclusionTest are the two places that note one.
    NoteConsulted(reference);
    const Actor::Impl* actor = ActorOf(reference);
    void* node = actor != nullptr && actor->root != nullptr ? actor->root->object : nullptr;
    Parts().records.Record({GameFn::GetSceneNode, {Bits(reference)}, reference, Bits(node)});
    return node;
}

std::uint64_t ExclusionTest(void* reference, std::uint64_t flag) {
    NoteConsulted(reference);
    const Actor::Impl* actor = ActorOf(reference);
    const bool excludes = actor != nullptr && actor->desc.exclusionTest;
    // Only the low byte of `flag` is recorded.
    Parts().records.Record(
        {GameFn::ExclusionTest, {Bits(reference), flag & 0xFF}, reference, excludes});
    return Truth(excludes);
}

// This is a depth-first search in child order that never compares `node` itself. A child is
// checked, then its whole subtree, before its next sibling. So with children A then B, where B and
// a grandchild under A both carry the name, the grandchild wins.
const SceneNodeRecord* FindUnder(const SceneNodeRecord& node, const char* name) {
    for (const SceneNodeRecord* child = node.firstChild; child != nullptr;
         child = child->nextSibling) {
        if (child->name == name) {
            return child;
        }
        if (const SceneNodeRecord* found = FindUnder(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

void* FindNodeByName(void* node, const char* const* nameHolder) {
    // A null holder or a null name skips the search, and the answer is null.
    const char* name = nameHolder != nullptr ? *nameHolder : nullptr;
    const auto* record = OwnerOf<SceneNodeRecord>(node, ObjectType::SceneNode);
    const SceneNodeRecord* found =
        record != nullptr && name != nullptr ? FindUnder(*record, name) : nullptr;
    void* aimNode = found != nullptr ? found->object : nullptr;
    Parts().records.Record(
        {GameFn::FindNodeByName, {Bits(node), Bits(nameHolder), Bits(name)}, node, Bits(aimNode)});
    return aimNode;
}

// Converts a function pointer into the untyped address that stubs and slot tables store.
template <class Fn>
void* Address(Fn fn) {
    return reinterpret_cast<void*>(fn);
}

} // namespace

void BindGameFunctions(const GameFunctionParts& parts) {
    // Only the address is kept, so `parts` must outlive every later call.
    bound = &parts;
}

ImageHandlers GameFunctionHandlers() {
    // A stub per game function of the symbol table, into the handler of the function's name.
#define SIM_STUB_OF_FUNCTION(fn, name, offset, ...) ImageStub{offset, Address(&name)},
    // This array is built once per process, with one stub per symbol row in the table's order.
    // Later calls return the same stubs.
    static const ImageStub stubs[] = {
        SIM_IMAGE_SYMBOLS(SIM_STUB_OF_FUNCTION, SIM_IGNORE_IMAGE_SYMBOL)};
#undef SIM_STUB_OF_FUNCTION
    // Next to the stubs go the handlers the tables use directly: the projectile scene-node slot,
    // the two shipped slots, and the fallback for unknown slots.
    return {stubs, Address(&ProjectileSceneNode), Address(&ReplacedProjectileSlot),
            Address(&ReplacedToggleSlot), Address(&UnexpectedSlot)};
}

// Only three reference slots have real handlers. Every other slot index gets UnexpectedSlot.
void* ReferenceSlotHandler(std::size_t slot) {
    switch (slot) {
    case layout::reference::kScanExclusionTestSlot:
        return Address(&ScanExclusionTest);
    case layout::reference::kGetSceneNodeSlot:
        return Address(&ReferenceSceneNode);
    case layout::reference::kExclusionTestSlot:
        return Address(&ExclusionTest);
    default:
        return Address(&UnexpectedSlot);
    }
}

// Only the find-by-name slot is real. Every other node slot records itself as unexpected and
// returns 0.
void* NodeSlotHandler(std::size_t slot) {
    return slot == layout::scene_node::kFindNodeByNameSlot ? Address(&FindNodeByName)
                                                           : Address(&UnexpectedSlot);
}

} // namespace sim
