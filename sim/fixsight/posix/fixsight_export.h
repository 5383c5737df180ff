/* The double's one visible symbol on POSIX; everything else in it is hidden. */
#pragma once

#define FIXSIGHT_EXPORT __attribute__((visibility("default")))
