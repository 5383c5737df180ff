#pragma once
// The scenario's JSON Schema (draft-07, the draft that editors support fully), written from the
// table of fields (scenario_fields.h) that the reader checks: every field with its type, its
// bounds, its unit, its default and a line that says what it is, and no field that the table
// lacks (`additionalProperties: false`). An editor that reads it completes, explains and checks a
// scenario as it is typed. `veerbolt-sandbox --print-schema` writes it;
// sandbox/scenario.schema.json is a copy, which a test holds to it.
//
// What a schema can't state, the sandbox checks alone, and the schema's description says so: an
// event at most at the scenario's duration, at least one step in the duration and at most a
// million, names that are unique and that events refer to, presses that do not overlap, the
// scenario's size, a direction long enough, a name that shows a character beyond the Basic
// Multilingual Plane, and the rules of JSON itself (no key twice, no nesting deeper than 64).

#include <string>

#include "sandbox/common/text_writer.h"

namespace sandbox {

void WriteScenarioSchema(TextWriter& out);

// The same, as one string.
std::string ScenarioSchema();

} // namespace sandbox
