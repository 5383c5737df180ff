// The sinks as MSVC sees them: compiled with Clang's MSVC target by check_sink_layout.cmake, which
// reads the class layouts and the generated code. The static sink objects are defined as the
// plug-in defines them, so that their tables and destructor entries are emitted here.

#include "homing/shot_sinks.h"

namespace veerbolt {

constinit PlayerBowShotEventHandler BowShotSink;
constinit OnSpellCastEventHandler SpellCastSink;

} // namespace veerbolt
