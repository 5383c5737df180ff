/* Where the companion lock-on plug-in keeps its current target: a pointer at its module base plus
 * this offset. Declared once for the simulation's side (the double, sim::Companion and the tests);
 * the plug-in declares its own, so that a wrong offset on either side fails a test. C and C++. */
#pragma once

#define FIXSIGHT_TARGET_OFFSET 0x367F8u
