/* The double's own image, found per platform. */
#pragma once

#include <stdint.h>

/* The base address of the module that holds `inside`, or 0 when it can't be told. */
uintptr_t FixsightModuleBase(const void* inside);
