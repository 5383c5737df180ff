#pragma once
// The two event sinks that pick a target on a bow shot or a qualifying spell cast.
//
// The game calls a sink through raw slots of its virtual table: slot 0 is the destructor entry
// (MSVC gives a virtual destructor one slot) and slot 1 is HandleEvent. Itanium compilers (GCC and
// Clang, mingw included) give a virtual destructor two slots, which would push HandleEvent to
// slot 2, so there the destructor entry is declared as an ordinary first virtual function.

#include <cstdint>

#include "platform/compiler.h"

namespace veerbolt {

struct TESPlayerBowShotEvent;
struct TESSpellCastEvent;

template <class Event>
class BSTEventSink {
public:
    constexpr BSTEventSink() = default;
#if defined(_MSC_VER)
    virtual ~BSTEventSink() {}
#else
    // Slot 0: what MSVC's scalar deleting destructor entry would be. Sinks are static objects, so
    // it releases nothing, whatever the flags ask.
    virtual void* DestructorEntry(std::uint32_t /*flags*/) {
        return this;
    }
#endif
    // Slot 1. The source and further arguments are the game's and are not read.
    virtual std::uint32_t HandleEvent(const Event* event, void* source) = 0;

    // Sinks are static objects and their memory is never released: MSVC's scalar deleting
    // destructor in slot 0, called with its delete flag, ends here instead of in the global
    // operator delete.
    static void operator delete(void* /*sink*/) noexcept {}

#if !defined(_MSC_VER)
protected:
    // User-provided, so that the static sinks register their exit-time action like MSVC's do.
    ~BSTEventSink() {}
#endif
};

class PlayerBowShotEventHandler final : public BSTEventSink<TESPlayerBowShotEvent> {
public:
    constexpr PlayerBowShotEventHandler() = default;
    std::uint32_t HandleEvent(const TESPlayerBowShotEvent* event, void* source) override;
};

class OnSpellCastEventHandler final : public BSTEventSink<TESSpellCastEvent> {
public:
    constexpr OnSpellCastEventHandler() = default;
    std::uint32_t HandleEvent(const TESSpellCastEvent* event, void* source) override;
};

// Static objects, in place before any code of the library runs (defined in startup.cpp).
extern VEERBOLT_MODULE_LOCAL PlayerBowShotEventHandler BowShotSink;
extern VEERBOLT_MODULE_LOCAL OnSpellCastEventHandler SpellCastSink;

// Attaches SpellCastSink, then BowShotSink, to the game's event sources.
void AttachShotSinks();

} // namespace veerbolt
