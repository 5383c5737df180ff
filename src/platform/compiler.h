#pragma once
// The compiler-specific attributes the plug-in needs, each spelled once for every compiler.

// A function the host finds by name in the module: a DLL export on Windows (MSVC and mingw alike),
// the one visible symbol of an otherwise hidden shared object elsewhere.
#if defined(_WIN32)
#define VEERBOLT_EXPORT __declspec(dllexport)
#else
#define VEERBOLT_EXPORT __attribute__((visibility("default")))
#endif

// A function the optimiser must keep out of line.
#if defined(_MSC_VER)
#define VEERBOLT_NOINLINE __declspec(noinline)
#else
#define VEERBOLT_NOINLINE __attribute__((noinline))
#endif
