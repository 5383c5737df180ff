#!/usr/bin/env bash
# Pins the sandbox's outputs anew (tests/sandbox/expected/): plays the built-in scenario and every
# scenario in sandbox/scenarios/ with the linux preset's veerbolt-sandbox, and writes each JSON
# report and CSV there, and angles.txt, the angles the plug-in wrote into every flying projectile.
# The tests sandbox_expected_outputs and sandbox_runtime_angles_test check the Linux build and the
# Windows build under Wine against these same files. It also draws the built-in scenario's picture
# into docs/sandbox-default.svg, the figure of the README and docs/sandbox.md (sandbox_tests checks
# that it is the one the build draws).
#
# For a change of what the sandbox reports that is meant: look at the difference the failing test
# shows (or `git diff` after running this), then commit the files.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
source scripts/apt-install.sh
require cmake:cmake ninja-build:ninja g++:g++ \
    nlohmann-json3-dev:/usr/include/nlohmann/json.hpp libcli11-dev:/usr/include/CLI/CLI.hpp \
    unicode-data:/usr/share/unicode/EastAsianWidth.txt \
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { cmake --preset linux &&
        cmake --build --preset linux --target veerbolt-sandbox sandbox_runtime_angles_test; } \
        >"$log" 2>&1; then
    cat "$log" >&2
    echo "The sandbox did not build." >&2
    exit 1
fi

expected="$root/tests/sandbox/expected"
mkdir -p "$expected"
rm -f "$expected"/*.report.json "$expected"/*.csv "$expected"/angles.txt
cd "$expected"
# play NAME [SCENARIO]: writes NAME.report.json and NAME.csv, saying why when it can't.
play() {
    local name=$1
    shift
    if ! "$root/build/linux/sandbox/veerbolt-sandbox" "$@" --quiet --json "$name.report.json" \
            --csv "$name.csv" >/dev/null 2>"$log"; then
        cat "$log" >&2
        exit 1
    fi
}
play built-in
if ! "$root/build/linux/sandbox/veerbolt-sandbox" --quiet --svg "$root/docs/sandbox-default.svg" \
        >/dev/null 2>"$log"; then
    cat "$log" >&2
    exit 1
fi
for scenario in "$root"/sandbox/scenarios/*.json; do
    play "$(basename "$scenario" .json)" "$scenario"
done
# The test writes what it played there whether it matches or not; its own verdict is not asked.
VEERBOLT_SANDBOX_ANGLES="$expected/angles.txt" \
    "$root/build/linux/tests/sandbox/sandbox_runtime_angles_test" >/dev/null 2>&1 || true
git -C "$root" status --short -- tests/sandbox/expected docs/sandbox-default.svg
