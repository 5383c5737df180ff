#pragma once
// What a person most likely meant by a name that names nothing: the one name nearest to it within a
// few typing slips (a letter left out, one too many, one wrong, two swapped), and otherwise the
// names there are, for a message that says so.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sandbox {

// The least number of slips that turn one text into the other, counted in characters: a character
// left out, added or changed, or two neighbours swapped. Texts of more than kMaxComparedCharacters
// characters are not compared: their distance is reported as that many.
std::size_t Slips(std::string_view a, std::string_view b);
inline constexpr std::size_t kMaxComparedCharacters = 64;

// The slips that a name of `given`'s length may be from what was meant: one for a short name, up to
// three for a long one.
std::size_t SlipsAllowed(std::string_view given);

// The name of `names` nearest to `given`, within SlipsAllowed of it, if no other is as near.
std::optional<std::string_view> OnlyNearName(std::string_view given,
                                             std::span<const std::string_view> names);

// `; did you mean "velocity"?`: the end of a message.
std::string DidYouMean(std::string_view name);

// What to say of `given`, which names none of `names`: `; did you mean "wolf"?` for the one it is
// most likely a slip for (or the one that is the same name written with other characters), else `;
// <listed> "wolf", "bandit" and "ghost"`, or `; there are none`.
std::string NearOrListed(std::string_view given, std::span<const std::string_view> names,
                         std::string_view listed);

// `"a", "b" and "c"`: each name as a message quotes it, at most `most` of them, then
// `... (812 in all)`.
std::string QuotedList(std::span<const std::string_view> names, std::size_t most = 8);

// `a, b and c`, or with `last` "or": `a, b or c`.
std::string Joined(std::span<const std::string_view> words, std::string_view last = "and");

} // namespace sandbox
