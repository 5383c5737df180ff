#pragma once
// What each argument of a recorded game call is, from the types in the rows of
// image_symbol_table.h: an address (a pointer into the game, the world or a stack) or an integer.

#include <array>
#include <cstddef>
#include <cstdint>

#include "sim/game.h"
#include "sim/image_symbol_table.h"

namespace sim {

enum class ArgumentType : std::uint8_t { Integer, Address };

namespace argument_types {

using enum ArgumentType;

struct Arguments {
    std::size_t count;
    std::array<ArgumentType, std::tuple_size_v<decltype(GameCall::args)>> types;
};

template <class... Types>
constexpr Arguments Of(Types... types) {
    return {sizeof...(types), {types...}};
}

// One entry per GameFn, in the enumerators' order.
#define SIM_ARGUMENTS_OF_FUNCTION(fn, name, offset, types) Of types,
#define SIM_ARGUMENTS_OF_SLOT(fn, types) Of types,
inline constexpr Arguments kOfGameFn[] = {
    SIM_IMAGE_SYMBOLS(SIM_ARGUMENTS_OF_FUNCTION, SIM_IGNORE_IMAGE_SYMBOL)
        SIM_VIRTUAL_SLOT_FUNCTIONS(SIM_ARGUMENTS_OF_SLOT)};
#undef SIM_ARGUMENTS_OF_SLOT
#undef SIM_ARGUMENTS_OF_FUNCTION

} // namespace argument_types

// How many arguments a call of `fn` records; the rest of GameCall::args stays zero.
constexpr std::size_t GameFnArgumentCount(GameFn fn) {
    return argument_types::kOfGameFn[static_cast<std::size_t>(fn)].count;
}

// Whether argument `index` (below GameFnArgumentCount) of a call of `fn` is an address.
constexpr bool GameFnArgumentIsAddress(GameFn fn, std::size_t index) {
    return argument_types::kOfGameFn[static_cast<std::size_t>(fn)].types[index] ==
           ArgumentType::Address;
}

} // namespace sim
