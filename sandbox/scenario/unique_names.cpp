/*
 * Catches repeated names in one list by keying each name by its composed (NFC) form, so two
 * spellings of one name collide, and keeping the first item's index and spelling under that key
 * for the message.
 */
#include "sandbox/scenario/unique_names.h"

#include "sandbox/common/printable_text.h"
#include "sandbox/common/unicode_normalization.h"

namespace sandbox {

UniqueNames::UniqueNames(std::string_view item, std::string_view list) : item_(item), list_(list) {}

std::optional<std::string> UniqueNames::Add(std::string_view name, std::size_t index) {
    const auto [found, added] = composed_.try_emplace(IsNfc(name) ? std::string(name) : Nfc(name),
                                                      First{index, std::string(name)});
    if (added) {
        return std::nullopt;
    }
    const First& first = found->second;
    std::string message = "a second " + item_ + " named " + InQuotes(name);
    // Only a different spelling cites the first item, as in actors[0]; an identical name needs no
    // pointer.
    if (first.name != name) {
        message += ": " + list_ + "[" + std::to_string(first.index) +
                   "] has the same name, written with other characters (the two are one once "
                   "composed, Unicode NFC)";
    }
    return message;
}

} // namespace sandbox
