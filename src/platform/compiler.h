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

// On the declaration of a variable that the module defines for itself: with the definition's
// visibility known at every use, an ELF build reaches it in one rip-relative access instead of
// loading its address from the GOT first. PE has no such attribute; there -mcmodel=small does it.
#if defined(_WIN32)
#define VEERBOLT_MODULE_LOCAL
#else
#define VEERBOLT_MODULE_LOCAL __attribute__((visibility("hidden")))
#endif

// Register hints for the instruction counts; docs/performance.md says why each use needs one.
// Neither emits an instruction, and both change no value.

// The float is computed where this stands, not sunk past later calls. ("x": an SSE register.)
#if defined(__GNUC__) && defined(__x86_64__)
#define VEERBOLT_COMPUTE_HERE(value) __asm__("" : "+x"(value))
#else
#define VEERBOLT_COMPUTE_HERE(value) static_cast<void>(value)
#endif

// The value goes to its stack slot where this stands, and later uses load it from there.
#if defined(__GNUC__)
#define VEERBOLT_KEEP_IN_MEMORY(value) __asm__("" : "+m"(value))
#else
#define VEERBOLT_KEEP_IN_MEMORY(value) static_cast<void>(value)
#endif
