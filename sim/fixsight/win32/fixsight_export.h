/* The double's one export on Windows. */
#pragma once

#define FIXSIGHT_EXPORT __declspec(dllexport)
