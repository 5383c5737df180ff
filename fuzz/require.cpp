/*
 * Prints the broken invariant's description to standard error, then aborts the process.
 */
#include "fuzz/require.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzz
