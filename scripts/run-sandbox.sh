#!/usr/bin/env bash
# Plays Veerbolt in the sandbox: builds the plug-in (Veerbolt.so), the companion double (fixsight)
# and veerbolt-sandbox with the linux preset, plays the built-in scenario, prints the report and
# writes sandbox-default.svg (the picture) and sandbox-default.html (the replay page, to open in
# a browser) in the current folder. Extra arguments go to veerbolt-sandbox; when they name an
# output of their own (--svg, --animated-svg, --html, --csv, --json), the two default ones are not
# written:
#   scripts/run-sandbox.sh sandbox/scenarios/pursuit.json --svg pursuit.svg --csv pursuit.csv
#   scripts/run-sandbox.sh --help
# On a fresh Debian 12 machine it first installs what the build needs (as root, or through sudo).
# The first build takes about three minutes on two cores, and says how far it is.
set -euo pipefail

caller="$PWD"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/apt-install.sh"

# Each package, and what shows that it is there.
require cmake:cmake ninja-build:ninja g++:g++ \
    nlohmann-json3-dev:/usr/include/nlohmann/json.hpp libcli11-dev:/usr/include/CLI/CLI.hpp \
    unicode-data:/usr/share/unicode/EastAsianWidth.txt \
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h

program="$root/build/linux/sandbox/veerbolt-sandbox"
if [[ ! -x "$program" ]]; then
    echo "Building the sandbox for the first time: about three minutes on two cores." >&2
fi

# The build's own output goes to a log, shown when the build fails; its steps are counted on one
# line of a terminal meanwhile.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
show_steps() {
    local line shown=0
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [[ -t 2 && "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
            printf '\rbuilding: step %s of %s ' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
            shown=1
        fi
    done
    if ((shown)); then
        printf '\r%*s\r' 40 '' >&2
    fi
}
if ! (cd "$root" && cmake --preset linux &&
      cmake --build --preset linux --target Veerbolt fixsight veerbolt-sandbox) 2>&1 | show_steps; then
    cat "$log" >&2
    echo "The sandbox did not build." >&2
    exit 1
fi

# The default picture and page, unless the user names an output or asks for something else.
defaults=(--svg sandbox-default.svg --html sandbox-default.html)
for argument in "$@"; do
    case "$argument" in
    --svg | --svg=* | --animated-svg | --animated-svg=* | --html | --html=* | --csv | --csv=* | \
        --json | --json=* | --help | -h | --version | --print-default)
        defaults=()
        ;;
    esac
done

# From the caller's folder: the picture and the page land there, and relative scenario paths mean
# what the caller means.
cd "$caller"
exec "$program" "${defaults[@]}" "$@"
