#pragma once
// The figures of a moment as the replay page receives them: the motions, each distinct paint once,
// and each view's figures, every term written only where it differs from its default (figures.h
// says what each means; the page's script reads them so).

#include "sandbox/common/json_writer.h"
#include "sandbox/picture/figures.h"

namespace sandbox {

// Members "motions", "paints" and "figures" of the object being written.
void WriteFigures(JsonWriter& json, const Figures& figures);

} // namespace sandbox
