#!/usr/bin/env bash
# Plays Veerbolt in the sandbox: builds the plug-in (Veerbolt.so), the companion double (fixsight)
# and veerbolt-sandbox with the linux preset, plays the built-in scenario, prints the report and
# writes sandbox-default.svg in the current folder. Extra arguments go to veerbolt-sandbox:
#   scripts/run-sandbox.sh sandbox/scenarios/pursuit.json --svg pursuit.svg --csv pursuit.csv
#   scripts/run-sandbox.sh --help
# On a fresh Debian 12 machine it first installs what the build needs (as root, or through sudo).
set -euo pipefail

caller="$PWD"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/apt-install.sh"

# Each package, and what shows that it is there.
PACKAGES=(
    "cmake:cmake"
    "ninja-build:ninja"
    "g++:g++"
    "nlohmann-json3-dev:/usr/include/nlohmann/json.hpp"
    "libcli11-dev:/usr/include/CLI/CLI.hpp"
    "libgtest-dev:/usr/include/gtest/gtest.h"
    "libgmock-dev:/usr/include/gmock/gmock.h"
)

missing_packages() {
    local entry package probe
    for entry in "${PACKAGES[@]}"; do
        package="${entry%%:*}"
        probe="${entry#*:}"
        if [[ "$probe" == /* ]]; then
            [[ -e "$probe" ]] || echo "$package"
        else
            command -v "$probe" >/dev/null 2>&1 || echo "$package"
        fi
    done
}

install_missing() {
    local missing
    mapfile -t missing < <(missing_packages)
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}"
    apt_install "${missing[@]}"
    mapfile -t missing < <(missing_packages)
    if ((${#missing[@]} > 0)); then
        echo "Still missing after installing: ${missing[*]}" >&2
        return 1
    fi
}

install_missing

# The build's own output goes to a log; it is shown when the build fails.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! (cd "$root" && cmake --preset linux &&
      cmake --build --preset linux --target Veerbolt fixsight veerbolt-sandbox) >"$log" 2>&1; then
    cat "$log" >&2
    echo "The sandbox did not build." >&2
    exit 1
fi

# From the caller's folder: the picture lands there, and relative scenario paths mean what the
# caller means. A later --svg among the extra arguments wins.
cd "$caller"
exec "$root/build/linux/sandbox/veerbolt-sandbox" --svg sandbox-default.svg "$@"
