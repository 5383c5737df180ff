/* The companion lock-on plug-in's double. Its image holds the current target pointer at its base
 * address + FIXSIGHT_TARGET_OFFSET, inside a zero-initialised array that spans that offset. */

#include <stdint.h>
#include <stdlib.h>

#include "fixsight_export.h"
#include "fixsight_layout.h"
#include "fixsight_module_base.h"

static unsigned char image_area[0x40000];

/* Where the target pointer lives; aborts when the build did not place the array over it. */
FIXSIGHT_EXPORT void** FixsightTargetSlot(void) {
    uintptr_t slot = FixsightModuleBase(image_area) + FIXSIGHT_TARGET_OFFSET;
    uintptr_t begin = (uintptr_t)image_area;
    if (slot < begin || slot + sizeof(void*) > begin + sizeof image_area) {
        abort();
    }
    return (void**)slot;
}
