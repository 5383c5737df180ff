/*
 * Lists a spell's faults, joined by ", ", or returns an empty string. Only the first of a missing
 * first link, a missing second link or a required byte other than 1 is named; a zero required
 * field is added unless the first link is missing.
 */
#include "sandbox/scenario/spell_data.h"

#include <vector>

namespace sandbox {

std::string SpellDataFaults(const sim::SpellDesc& spell) {
    std::vector<std::string> faults;
    if (spell.nullFirstLink) {
        faults.push_back("it has no first linked object");
    } else if (spell.nullSecondLink) {
        faults.push_back("it has no second linked object");
    } else if (spell.requiredByte != 1) {
        faults.push_back("its required byte is " + std::to_string(spell.requiredByte) + ", not 1");
    }
    if (!spell.nullFirstLink && spell.requiredField == 0) {
        faults.push_back("its required field is 0");
    }
    std::string text;
    for (const std::string& fault : faults) {
        text += (text.empty() ? "" : ", ") + fault;
    }
    return text;
}

} // namespace sandbox
