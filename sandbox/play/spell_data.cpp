/*
 * Lists, in the scenario's words and joined by commas, what about a spell's data stops the
 * spell-cast sink; empty when nothing does.
 */
#include "sandbox/play/spell_data.h"

#include <vector>

#include "sim/game_layout.h"

namespace sandbox {

std::string SpellDataFaults(const sim::SpellDesc& spell) {
    constexpr std::uint8_t kRequired = sim::layout::spell_second_link::kRequiredValue;
    std::vector<std::string> faults;
    // The link checks form a chain: a missing first link hides the second link and the byte, a
    // missing second link hides the byte.
    if (spell.nullFirstLink) {
        faults.push_back("it has no first linked object");
    } else if (spell.nullSecondLink) {
        faults.push_back("it has no second linked object");
    } else if (spell.requiredByte != kRequired) {
        faults.push_back("its required byte is " + std::to_string(spell.requiredByte) + ", not " +
                         std::to_string(kRequired));
    }
    // Checked outside the chain whenever a first link exists, so a spell may report two faults.
    if (!spell.nullFirstLink && spell.requiredField == 0) {
        faults.push_back("its required field is 0");
    }
    std::string text;
    for (const std::string& fault : faults) {
        // E.g. two faults give "it has no second linked object, its required field is 0".
        text += (text.empty() ? "" : ", ") + fault;
    }
    return text;
}

} // namespace sandbox
