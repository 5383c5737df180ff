// The timeline: what happens, and when.

#include <algorithm>
#include <map>

#include "sandbox/common/printable_text.h"
#include "sandbox/common/text.h"
#include "sandbox/scenario/scenario_error.h"
#include "sandbox/scenario/scenario_limits.h"
#include "sandbox/scenario/scenario_sections.h"

namespace sandbox {
namespace {

const std::map<std::string, EventType>& EventTypes() {
    static const std::map<std::string, EventType> types = {
        {"message", EventType::Message},     {"shoot", EventType::Shoot},
        {"cast", EventType::Cast},           {"press", EventType::Press},
        {"companion", EventType::Companion},
    };
    return types;
}

float Speed(const JsonField& field) {
    return static_cast<float>(field.Positive(kMaxSpeed));
}

sim::Vec3 Direction(const JsonField& field) {
    return field.Direction(kMaxCoordinate);
}

double ReadTime(JsonObject& event, const Scenario& scenario) {
    JsonField at = event.Get("at");
    const double time = at.Number();
    if (time < 0.0) {
        at.Fail("must not be negative (got " + Short(time) + ")");
    }
    if (time > scenario.duration) {
        at.Fail(Short(time) + " is after the end of the scenario (duration " +
                Short(scenario.duration) + ")");
    }
    return time;
}

EventType ReadType(JsonObject& event) {
    JsonField field = event.Get("type");
    const std::string type = field.String();
    const auto found = EventTypes().find(type);
    if (found == EventTypes().end()) {
        field.Fail("unknown event type " + InQuotes(type) +
                   " (expected message, shoot, cast, press or companion)");
    }
    return found->second;
}

void ReadCast(JsonObject& event, Event& e, const References& refs) {
    e.speed = kDefaultMissileSpeed;
    JsonField spell = event.Get("spell");
    e.spell = spell.String();
    if (refs.spells.count(e.spell) == 0) {
        spell.Fail("no spell named " + InQuotes(e.spell) + " in spells");
    }
    if (auto caster = event.Find("caster")) {
        e.caster = caster->String();
        if (e.caster != "player" && refs.actors.count(e.caster) == 0) {
            caster->Fail("no actor named " + InQuotes(e.caster));
        }
    }
    event.Optional("direction", e.direction, Direction);
    event.Optional("speed", e.speed, Speed);
    event.Optional("missile", e.missile, [](const JsonField& f) { return f.Bool(); });
}

void ReadCompanionChange(JsonObject& event, Event& e, const References& refs) {
    JsonField target = event.Get("target");
    if (!refs.companion) {
        event.Self().Fail("a companion event needs the companion plug-in: add \"companion\" "
                          "to the scenario");
    }
    e.companionTarget = target.StringOrNull();
    if (e.companionTarget && refs.actors.count(*e.companionTarget) == 0) {
        target.Fail("no actor named " + InQuotes(*e.companionTarget));
    }
}

Event ReadEvent(JsonObject event, const Scenario& scenario, const References& refs) {
    Event e;
    e.at = ReadTime(event, scenario);
    e.type = ReadType(event);
    e.direction = scenario.player.facing;
    switch (e.type) {
    case EventType::Message:
        event.Optional("message", e.message, [](const JsonField& f) {
            return static_cast<std::uint32_t>(f.Integer(0xFFFFFFFF));
        });
        break;
    case EventType::Shoot:
        e.speed = kDefaultArrowSpeed;
        event.Optional("direction", e.direction, Direction);
        event.Optional("speed", e.speed, Speed);
        break;
    case EventType::Cast:
        ReadCast(event, e, refs);
        break;
    case EventType::Press:
        e.hold = event.Get("hold").Positive(kMaxDuration);
        break;
    case EventType::Companion:
        ReadCompanionChange(event, e, refs);
        break;
    }
    event.Finish();
    return e;
}

// Presses are played one at a time: a control can't be pressed again while it is held.
void CheckPresses(const std::vector<Event>& timeline) {
    const Event* held = nullptr;
    for (const Event& event : timeline) {
        if (event.type != EventType::Press) {
            continue;
        }
        if (held != nullptr && event.at < held->at + held->hold) {
            throw ScenarioError("timeline[" + std::to_string(event.source) +
                                "].at: the control is still held by timeline[" +
                                std::to_string(held->source) + "] until " +
                                Short(held->at + held->hold) + " s");
        }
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
        event.source = i;
        timeline.push_back(std::move(event));
    }
    std::stable_sort(timeline.begin(), timeline.end(),
                     [](const Event& a, const Event& b) { return a.at < b.at; });
    CheckPresses(timeline);
    return timeline;
}

} // namespace sandbox
