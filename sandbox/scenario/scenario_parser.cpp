#include "sandbox/scenario/scenario_parser.h"

#include <filesystem>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/common/utf8_path.h"
#include "sandbox/scenario/json_document.h"
#include "sandbox/scenario/json_field.h"
#include "sandbox/scenario/scenario_file.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_sections.h"
#include "sandbox/scenario/scenario_size.h"

namespace sandbox {
namespace {

// How long and in what steps: the error blames the field the user set.
void ReadTiming(JsonObject& root, Scenario& scenario) {
    JsonField duration = root.Get("duration");
    scenario.duration = duration.Positive(kMaxDuration);
    if (auto step = root.Find("timeStep")) {
        scenario.timeStep = step->Positive(kMaxDuration);
        if (scenario.timeStep > scenario.duration) {
            step->Fail(Short(scenario.timeStep) + " s is longer than the duration (" +
                       Short(scenario.duration) + " s)");
        }
        if (scenario.duration / scenario.timeStep > kMaxSteps) {
            step->Fail(Short(scenario.timeStep) + " s over " + Short(scenario.duration) +
                       " s makes more than " + Short(kMaxSteps) + " steps");
        }
    } else if (scenario.duration < scenario.timeStep) {
        duration.Fail(Short(scenario.duration) + " s is shorter than one step (timeStep " +
                      Short(scenario.timeStep) + " s)");
    }
}

Scenario ReadScenario(const JsonValue& document, const std::string& fallbackName,
                      std::vector<std::string>* notes) {
    JsonObject root{JsonField(document, notes)};
    Scenario scenario;
    scenario.name = fallbackName;
    root.Optional("name", scenario.name, [](const JsonField& f) { return f.Name(); });
    root.Optional("description", scenario.description,
                  [](const JsonField& f) { return f.String(); });
    ReadTiming(root, scenario);
    if (auto player = root.Find("player")) {
        scenario.player = ReadPlayer(*player);
    }

    References refs;
    if (auto actors = root.Find("actors")) {
        scenario.actors = ReadActors(*actors);
        refs.actors.reserve(scenario.actors.size());
        for (const sim::ActorDesc& actor : scenario.actors) {
            refs.actors.insert(actor.name);
        }
    }
    if (auto handles = root.Find("unresolvedHandles")) {
        scenario.unresolvedHandles = ReadUnresolvedHandles(*handles);
    }
    if (auto spells = root.Find("spells")) {
        scenario.spells = ReadSpells(*spells);
        for (const SpellSetup& spell : scenario.spells) {
            refs.spells.insert(spell.name);
        }
    }
    if (auto companion = root.Find("companion"); companion && !companion->Value().IsNull()) {
        scenario.companion = ReadCompanion(*companion, refs);
        refs.companion = true;
    }
    scenario.timeline = ReadTimeline(root.Get("timeline"), scenario, refs);
    root.Finish();
    CheckScenarioSize(scenario);
    return scenario;
}

} // namespace

Scenario ParseScenario(std::string_view text, const std::string& fallbackName,
                       std::vector<std::string>* notes) {
    const JsonDocument document(text);
    return ReadScenario(document.Root(), fallbackName, notes);
}

Scenario LoadScenarioFile(const std::string& path, std::vector<std::string>* notes) {
    ScenarioText read = ReadScenarioText(path);
    // A page names itself in messages, and plays as the file it carries would.
    const std::string source = ScenarioSourceName(path);
    // The file's name shows in the report and the pictures: only its printable form.
    const std::string fallbackName =
        read.fileName.empty() ? source : Printable(Utf8Of(PathOf(read.fileName).stem()));
    std::vector<std::string> own;
    Scenario scenario;
    try {
        scenario = ParseScenario(read.text, fallbackName, &own);
    } catch (const ScenarioError& error) {
        throw ScenarioError(source + ": " + error.what());
    }
    if (notes != nullptr) {
        for (const std::string& note : own) {
            notes->push_back(source + ": " + note);
        }
    }
    scenario.source = {std::move(read.text), std::move(read.fileName)};
    return scenario;
}

} // namespace sandbox
