#!/usr/bin/env bash
# Plays Veerbolt in the sandbox: builds the plug-in (Veerbolt.so), the companion double (fixsight)
# and veerbolt-sandbox with the linux preset, plays the built-in scenario, prints the report and
# writes sandbox-default.svg (the picture) and sandbox-default.html (the replay page, to open in
# a browser) in the current folder. Extra arguments go to veerbolt-sandbox:
#   scripts/run-sandbox.sh sandbox/scenarios/pursuit.json --svg pursuit.svg --csv pursuit.csv
#   scripts/run-sandbox.sh --help
# On a fresh Debian 12 machine it first installs what the build needs (as root, or through sudo).
set -euo pipefail

caller="$PWD"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/apt-install.sh"

# Each package, and what shows that it is there.
require cmake:cmake ninja-build:ninja g++:g++ \
    nlohmann-json3-dev:/usr/include/nlohmann/json.hpp libcli11-dev:/usr/include/CLI/CLI.hpp \
    unicode-data:/usr/share/unicode/EastAsianWidth.txt \
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h

# The build's own output goes to a log; it is shown when the build fails.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! (cd "$root" && cmake --preset linux &&
      cmake --build --preset linux --target Veerbolt fixsight veerbolt-sandbox) >"$log" 2>&1; then
    cat "$log" >&2
    echo "The sandbox did not build." >&2
    exit 1
fi

# From the caller's folder: the picture and the page land there, and relative scenario paths mean
# what the caller means. A later --svg or --html among the extra arguments wins.
cd "$caller"
exec "$root/build/linux/sandbox/veerbolt-sandbox" --svg sandbox-default.svg \
    --html sandbox-default.html "$@"
