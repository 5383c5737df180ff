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

// Makes the optimiser compute a float value where this stands, not later: GCC otherwise sinks a
// computation past calls towards its first use, and its inputs then take more registers across
// those calls than the one result does. Emits no instruction. ("x": an SSE register.)
#if defined(__GNUC__) && defined(__x86_64__)
#define VEERBOLT_COMPUTE_HERE(value) __asm__("" : "+x"(value))
#else
#define VEERBOLT_COMPUTE_HERE(value) static_cast<void>(value)
#endif

// Puts a value in its stack slot where this stands and makes every later use load it from there:
// for a value that only crosses calls, one store and one load instead of a callee-saved register
// with its save, copy in, copy out and restore. Emits no instruction of its own.
#if defined(__GNUC__)
#define VEERBOLT_KEEP_IN_MEMORY(value) __asm__("" : "+m"(value))
#else
#define VEERBOLT_KEEP_IN_MEMORY(value) static_cast<void>(value)
#endif
