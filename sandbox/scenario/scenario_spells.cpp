// The spells that cast events name, and their form ids.

#include <optional>
#include <set>

#include "sandbox/scenario/scenario_sections.h"
#include "sandbox/scenario/unique_names.h"

namespace sandbox {
namespace {

// The first form id given to a spell that names none.
constexpr std::uint32_t kFirstFreeFormId = 0x00012FCD;

// Given ids must differ; the others get, in file order, the first ids that no spell uses.
void AssignFormIds(std::vector<SpellSetup>& spells, std::vector<JsonObject>& objects,
                   const std::vector<std::optional<std::uint32_t>>& given) {
    std::set<std::uint32_t> used;
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i] && !used.insert(*given[i]).second) {
            objects[i].Get("formId").Fail("another spell has the same form id");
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
    const std::vector<JsonField> items = field.Items();
    std::vector<JsonObject> objects; // kept for a message about a form id
    objects.reserve(items.size());
    std::vector<SpellSetup> spells;
    std::vector<std::optional<std::uint32_t>> formIds;
    UniqueNames names("spell", "spells");
    for (const JsonField& item : items) {
        JsonObject& spell = objects.emplace_back(item);
        SpellSetup setup;
        spell.ReadInto(setup);
        std::optional<std::uint32_t> formId;
        if (auto given = spell.Find("formId")) {
            formId = given->Read<std::uint32_t>();
        }
        spell.Finish();
        if (auto same = names.Add(setup.name, spells.size())) {
            spell.Get("name").Fail(*same);
        }
        formIds.push_back(formId);
        spells.push_back(std::move(setup));
    }
    AssignFormIds(spells, objects, formIds);
    return spells;
}

} // namespace sandbox
