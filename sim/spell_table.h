#pragma once
// The world's spells by form id, with the form the world made for each: what LookupFormById finds,
// and what RuntimeDynamicCast takes for a spell.

#include <cstdint>
#include <unordered_map>

#include "sim/game.h"

namespace sim {

class SpellTable {
public:
    // `form` holds the spell's data; a second spell of one form id takes the first one's place.
    void Add(const SpellDesc& desc, void* form) { spells_[desc.formId] = {desc, form}; }
    // The form a form id leads to; null when no registered spell has it.
    void* FormOf(std::uint32_t formId) const {
        const auto found = spells_.find(formId);
        return found != spells_.end() && found->second.desc.registered ? found->second.form
                                                                       : nullptr;
    }
    // Whether `form` is the form of a spell that casts as a spell.
    bool CastsAsSpell(const void* form) const {
        for (const auto& [id, spell] : spells_) {
            if (spell.form == form) {
                return spell.desc.isSpell;
            }
        }
        return false;
    }
    void Clear() { spells_.clear(); }

private:
    struct Spell {
        SpellDesc desc;
        void* form = nullptr;
    };
    std::unordered_map<std::uint32_t, Spell> spells_;
};

} // namespace sim
