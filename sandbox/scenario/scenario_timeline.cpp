// The timeline: what happens, and when.

#include <algorithm>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/scenario/near_names.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_sections.h"
#include "sandbox/scenario/scenario_time.h"

namespace sandbox {
namespace {

double ReadTime(JsonObject& event, const Scenario& scenario) {
    JsonField at = event.Get("at");
    const double time = at.Number();
    if (time < 0.0) {
        at.Fail("must not be negative (got " + Short(time) + ")");
    }
    // Compared in whole microseconds, so an event written at the duration is not refused for a
    // trace of binary floating point.
    if (Microseconds(time) > Microseconds(scenario.duration)) {
        at.Fail(SecondsText(time) + " is after the end of the scenario (duration " +
                SecondsText(scenario.duration) + ")");
    }
    return time;
}

// The event's type, whose fields the event may hold besides its time and type.
const ObjectVariant& ReadType(JsonObject& event) {
    JsonField field = event.Get("type");
    const std::string type = field.String();
    // The allowed types are the variants of the object that the event's own field row describes.
    const auto variants = event.Self().RowIfAny()->object->variants;
    const auto found = std::find_if(variants.begin(), variants.end(),
                                    [&type](const ObjectVariant& v) { return v.name == type; });
    if (found == variants.end()) {
        std::vector<std::string_view> names;
        for (const ObjectVariant& variant : variants) {
            names.push_back(variant.name);
        }
        // A close name is offered as a suggestion; without one, every type is listed.
        const auto near = OnlyNearName(type, names);
        field.Fail("unknown event type " + InQuotes(type) +
                   (near ? DidYouMean(*near) : " (expected " + Joined(names, "or") + ")"));
    }
    // The chosen type's fields become ones the event may hold, before ReadEvent reads them.
    event.AddVariant(*found->fields);
    return *found;
}

void CheckCast(JsonObject& event, const Event& e, const References& refs) {
    if (refs.spells.count(e.spell) == 0) {
        event.Get("spell").Fail("no spell named " + InQuotes(e.spell) + " in spells" +
                                NearOrListed(e.spell, refs.spellNames, "spells holds"));
    }
    // "player" is always a valid caster, and is offered first among the names.
    if (e.caster != "player" && refs.actors.count(e.caster) == 0) {
        std::vector<std::string_view> casters{"player"};
        casters.insert(casters.end(), refs.actorNames.begin(), refs.actorNames.end());
        event.Get("caster").Fail("no actor named " + InQuotes(e.caster) +
                                 NearOrListed(e.caster, casters, "the caster is one of"));
    }
}

void CheckCompanionChange(JsonObject& event, const Event& e, const References& refs) {
    // Refused whenever the scenario has no companion, with or without a target.
    if (!refs.companion) {
        event.Self().Fail("a companion event needs the companion plug-in: add \"companion\" "
                          "to the scenario");
    }
    if (e.companionTarget && refs.actors.count(*e.companionTarget) == 0) {
        event.Get("target").Fail("no actor named " + InQuotes(*e.companionTarget) +
                                 NearOrListed(*e.companionTarget, refs.actorNames, "actors holds"));
    }
}

Event ReadEvent(JsonObject event, const Scenario& scenario, const References& refs) {
    Event e;
    e.at = ReadTime(event, scenario);
    const ObjectVariant& type = ReadType(event);
    e.type = type.type;
    // Set before ReadInto, so the player's facing is the direction an event gets unless it reads
    // one of its own.
    e.direction = scenario.player.facing;
    event.ReadInto(e);
    // The name checks run after ReadInto, which fills spell, caster and target, and before Finish.
    if (e.type == EventType::Cast) {
        CheckCast(event, e, refs);
    } else if (e.type == EventType::Companion) {
        CheckCompanionChange(event, e, refs);
    }
    event.Finish();
    return e;
}

// Presses are played one at a time: a control can't be pressed again while it is held. A press
// may start when the one before ends, as the times add up in decimal.
void CheckPresses(const std::vector<Event>& timeline, const std::vector<JsonField>& items) {
    const Event* held = nullptr;
    for (const Event& event : timeline) {
        if (event.type != EventType::Press) {
            continue;
        }
        // The release is summed in microseconds: a press at 3.6 held 2.2 releases at 5800000, so a
        // next press at 5.8 (5800000) is not before it and passes.
        const std::int64_t release =
            held == nullptr ? 0 : Microseconds(held->at) + Microseconds(held->hold);
        if (held != nullptr && Microseconds(event.at) < release) {
            // items is indexed by source, the event's place in the file, since the sorted timeline
            // no longer keeps that order.
            items[event.source].Member("at").Fail("the control is still held by timeline[" +
                                                  std::to_string(held->source) + "] until " +
                                                  SecondsText(release) + " s");
        }
        // The timeline is in time order, so each press is checked against the press just before
        // it.
        held = &event;
    }
}

} // namespace

std::vector<Event> ReadTimeline(const JsonField& field, const Scenario& scenario,
                                const References& refs) {
    std::vector<Event> timeline;
    const std::vector<JsonField> items = field.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        Event event = ReadEvent(JsonObject(items[i]), scenario, refs);
        // source is the index in the file, kept for messages once the events are sorted.
        event.source = i;
        timeline.push_back(std::move(event));
    }
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    // The press check needs the sorted order, so it comes after the sort.
    CheckPresses(timeline, items);
    return timeline;
}

} // namespace sandbox
