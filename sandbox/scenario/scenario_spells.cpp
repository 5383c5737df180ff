// The spells that cast events name, and their form ids.

#include <optional>
#include <set>

#include "sandbox/common/printable_text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_sections.h"

namespace sandbox {
namespace {

const auto kBool = [](const JsonField& f) { return f.Bool(); };

// The first form id given to a spell that names none.
constexpr std::uint32_t kFirstFreeFormId = 0x00012FCD;

SpellSetup ReadSpell(JsonObject spell, std::optional<std::uint32_t>& formId) {
    SpellSetup setup;
    setup.name = spell.Get("name").Name();
    if (auto field = spell.Find("formId")) {
        formId = static_cast<std::uint32_t>(field->Integer(0xFFFFFFFF));
    }
    sim::SpellDesc& desc = setup.desc;
    spell.Optional("isSpell", desc.isSpell, kBool);
    spell.Optional("registered", desc.registered, kBool);
    spell.Optional("nullFirstLink", desc.nullFirstLink, kBool);
    spell.Optional("nullSecondLink", desc.nullSecondLink, kBool);
    spell.Renamed("requiredByte", "deliveryByte", desc.requiredByte,
                  [](const JsonField& f) { return static_cast<std::uint8_t>(f.Integer(0xFF)); });
    spell.Optional("requiredField", desc.requiredField, [](const JsonField& f) {
        return static_cast<std::uint32_t>(f.Integer(0xFFFFFFFF));
    });
    spell.Finish();
    return setup;
}

// Given ids must differ; the others get, in file order, the first ids that no spell uses.
void AssignFormIds(std::vector<SpellSetup>& spells,
                   const std::vector<std::optional<std::uint32_t>>& given) {
    std::set<std::uint32_t> used;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] && !used.insert(*given[i]).second) {
            throw ScenarioError("spells[" + std::to_string(i) +
                                "].formId: another spell has the same form id");
        }
    }
    std::uint32_t next = kFirstFreeFormId;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i]) {
            spells[i].desc.formId = *given[i];
            continue;
        }
        while (used.count(next) != 0) {
            ++next;
        }
        spells[i].desc.formId = next;
        used.insert(next);
    }
}

} // namespace

std::vector<SpellSetup> ReadSpells(const JsonField& field) {
    std::vector<SpellSetup> spells;
    std::vector<std::optional<std::uint32_t>> formIds;
    std::set<std::string> names;
    for (const JsonField& item : field.Items()) {
        std::optional<std::uint32_t> formId;
        SpellSetup spell = ReadSpell(JsonObject(item), formId);
        if (!names.insert(spell.name).second) {
            throw ScenarioError(item.Path() + ".name: a second spell named " +
                                InQuotes(spell.name));
        }
        formIds.push_back(formId);
        spells.push_back(std::move(spell));
    }
    AssignFormIds(spells, formIds);
    return spells;
}

} // namespace sandbox
