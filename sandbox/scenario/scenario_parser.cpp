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
#include "sandbox/scenario/text_place.h"

namespace sandbox {
namespace {

// How long and in what steps: the error blames the field the user set.
void CheckTiming(JsonObject& root, const Scenario& scenario) {
    if (auto step = root.Find("timeStep")) {
        if (scenario.timeStep > scenario.duration) {
            step->Fail(Short(scenario.timeStep) + " s is longer than the duration (" +
                       Short(scenario.duration) + " s)");
        }
        // The steps are counted as they are played, to the nearest: 0.3 s in steps of 3e-07 s
        // are a million, though binary floating point makes it 1000000.0000000001.
        if (scenario.duration / scenario.timeStep > kMaxSteps + 0.5) {
            step->Fail(Short(scenario.timeStep) + " s over " + Short(scenario.duration) +
                       " s makes more than " + Short(kMaxSteps) + " steps");
        }
    } else if (scenario.duration < scenario.timeStep) {
        root.Get("duration")
            .Fail(Short(scenario.duration) + " s is shorter than one step (timeStep " +
                  Short(scenario.timeStep) + " s)");
    }
}

// The error as a person reads it, as a compiler gives one: "mine.json:4:17: actors[2].position:
// ...", then the line and a caret under the place.
ScenarioError Placed(const ScenarioError& error, const std::string& source, std::string_view text) {
    if (!error.Offset()) {
        return ScenarioError(source + ": " + error.what());
    }
    return ScenarioError(source + ":" + PlaceText(PlaceOf(text, *error.Offset())) + ": " +
                             error.what(),
                         ShownPlace(text, *error.Offset()));
}

Scenario ReadScenario(const JsonDocument& document, const std::string& fallbackName,
                      std::vector<std::string>* notes) {
    const JsonField top(document, nullptr, notes);
    JsonObject root(top, ScenarioObject());
    if (auto schema = root.Find("$schema")) {
        schema->Read<std::string>(); // for editors: only its type is checked
    }
    Scenario scenario;
    scenario.name = fallbackName;
    root.ReadInto(scenario);
    CheckTiming(root, scenario);
    if (auto player = root.Find("player")) {
        scenario.player = ReadPlayer(*player);
    }

    References refs;
    if (auto actors = root.Find("actors")) {
        scenario.actors = ReadActors(*actors);
        refs.actors.reserve(scenario.actors.size());
        for (const sim::ActorDesc& actor : scenario.actors) {
            refs.actors.insert(actor.name);
            refs.actorNames.push_back(actor.name);
        }
    }
    if (auto handles = root.Find("unresolvedHandles")) {
        scenario.unresolvedHandles = ReadUnresolvedHandles(*handles);
    }
    if (auto spells = root.Find("spells")) {
        scenario.spells = ReadSpells(*spells);
        for (const SpellSetup& spell : scenario.spells) {
            refs.spells.insert(spell.name);
            refs.spellNames.push_back(spell.name);
        }
    }
    if (auto companion = root.Find("companion"); companion && !companion->Value().IsNull()) {
        scenario.companion = ReadCompanion(*companion, refs);
        refs.companion = true;
    }
    scenario.timeline = ReadTimeline(root.Get("timeline"), scenario, refs);
    root.Finish();
    if (const auto problem = FindSizeProblem(scenario)) {
        root.Get(problem->field).Fail(problem->what);
    }
    return scenario;
}

} // namespace

Scenario ParseScenario(std::string_view text, const std::string& fallbackName,
                       std::vector<std::string>* notes) {
    const JsonDocument document(text);
    return ReadScenario(document, fallbackName, notes);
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
        // A page's scenario has lines of its own: those of the file its Save button gives back.
        throw Placed(error, read.carried ? source + ", its scenario " + read.fileName : source,
                     read.text);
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
