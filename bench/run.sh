#!/usr/bin/env bash
# Builds the benchmarks in the linux preset, runs them and prints each ratio against its floor and
# goal, then counts the plug-in's own instructions under callgrind over a fixed workload.
#
#   bench/run.sh [extra Google Benchmark arguments]
#
# On a fresh Debian 12 machine it first installs what the build needs (as root, or through sudo).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/apt-install.sh
BUILD=build/linux

require cmake:cmake ninja-build:ninja g++:g++ libbenchmark-dev:/usr/include/benchmark/benchmark.h \
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h \
    nlohmann-json3-dev:/usr/include/nlohmann/json.hpp libcli11-dev:/usr/include/CLI/CLI.hpp \
    unicode-data:/usr/share/unicode/EastAsianWidth.txt \
    valgrind:valgrind

cmake --preset linux >/dev/null
cmake --build --preset linux --target veerbolt_bench veerbolt_instruction_workload

echo "=== Timings ($(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'))"
"$BUILD/bench/veerbolt_bench" --benchmark_repetitions=5 --benchmark_min_time=0.2 \
    --benchmark_display_aggregates_only=true "$@"

# Exclusive instructions of every function in the plug-in's object, from a callgrind output file:
# cost lines after a calls= line are the callee's inclusive cost and are left out.
plugin_instructions() {
    awk '
        function define(text,   id, name) {
            id = text; sub(/\).*/, "", id); sub(/^\(/, "", id)
            name = text; sub(/^\([0-9]+\) ?/, "", name)
            if (name != "") names[id] = name
            return names[id]
        }
        /^ob=/ { object = define(substr($0, 4)); next }
        /^cob=/ { define(substr($0, 5)); next }
        /^calls=/ { skip = 1; next }
        /^[0-9+*-]/ {
            if (skip) { skip = 0; next }
            if (object ~ /\/Veerbolt\.so$/) total += $2
        }
        END { printf "%d\n", total }
    ' "$1"
}

COUNT=100000
SHOTS=100
ACTORS=1000 # as instruction_workload.cpp scans
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

count() {
    local mode=$1 repeat=$2
    valgrind --tool=callgrind --toggle-collect=MeasuredWorkload --dump-instr=no \
        --callgrind-out-file="$WORK/$mode.out" \
        "$BUILD/bench/veerbolt_instruction_workload" "$mode" "$repeat" >/dev/null 2>&1
    plugin_instructions "$WORK/$mode.out"
}

report() {
    local what=$1 total=$2 units=$3 goal=$4
    local per
    per=$(awk -v t="$total" -v u="$units" 'BEGIN { printf "%.1f", t / u }')
    local verdict=""
    if [[ -n "$goal" ]]; then
        if awk -v p="$per" -v g="$goal" 'BEGIN { exit !(p <= g) }'; then
            verdict="goal <= $goal: met"
        else
            verdict="goal <= $goal: NOT met"
        fi
    fi
    printf '  %-40s %8s  %s\n' "$what" "$per" "$verdict"
}

echo
echo "=== The plug-in's own instructions (callgrind; Veerbolt.so only, no libm, no game functions)"
report "per update, homing off" "$(count off "$COUNT")" "$COUNT" 4
report "per steered update (stretch 170)" "$(count steered "$COUNT")" "$COUNT" 180
report "per scanned actor (1,000 per shot)" "$(count scan "$SHOTS")" "$((SHOTS * ACTORS))" 62
report "per held toggle event" "$(count toggle "$COUNT")" "$COUNT" ""

# The shipping DLL cannot run under callgrind: its steered path is counted from its disassembly,
# by the same walk that reproduces callgrind's count of Veerbolt.so.
echo
echo "=== The steered path, counted from the disassembly (bench/count_steered_path.sh)"
printf '  %-40s %8s  %s\n' "Veerbolt.so" "$(bench/count_steered_path.sh "$BUILD/src/Veerbolt.so")" \
    "(the same as callgrind's count above)"
if [[ -f build/windows-mingw/src/Veerbolt.dll ]]; then
    dll=$(bench/count_steered_path.sh build/windows-mingw/src/Veerbolt.dll)
    verdict="NOT met"
    if ((dll <= 190)); then verdict="met"; fi
    printf '  %-40s %8s  %s\n' "Veerbolt.dll (windows-mingw)" "$dll" "goal <= 190: $verdict"
else
    echo "  Veerbolt.dll: not built (cmake --preset windows-mingw && cmake --build --preset windows-mingw)"
fi
