#!/usr/bin/env bash
# Pins the behaviour trace anew (tests/behaviour_trace/): plays its random worlds with the POSIX
# build natively and with the Windows build under Wine, and writes each build's hashes into its
# table, posix/expected_hashes.inc and win32/expected_hashes.inc, keeping their comments. Builds
# what it needs in the linux and windows-mingw presets.
#
# For a change of behaviour that is meant: first look at what changed (VEERBOLT_TRACE_DUMP=<folder>
# writes each world's trace as text, on the build before the change and after it, for diff).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
source scripts/apt-install.sh
require cmake:cmake ninja-build:ninja g++:g++ \
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h \
    libgtest-dev:/usr/src/googletest/CMakeLists.txt \
    g++-mingw-w64-x86-64:x86_64-w64-mingw32-g++-posix wine64:wine

JOBS=2
TABLES=tests/behaviour_trace
TEST=BehaviourTrace.EveryRandomWorldPlaysAsPinned
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# build PRESET TARGET...: configures and builds, showing the output only when it fails.
build() {
    local preset=$1
    shift
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" --parallel "$JOBS" \
            --target "$@"; } >"$work/build.log" 2>&1; then
        cat "$work/build.log" >&2
        echo "The $preset build failed." >&2
        exit 1
    fi
}

# pin TABLE HASHES: the hash lines of TABLE's array replaced by the lines in the file HASHES.
pin() {
    local table=$1 hashes=$2
    if ! grep -Eq '^    0x[0-9A-F]{16}ull,$' "$hashes"; then
        echo "No hashes came from the run for $table." >&2
        exit 1
    fi
    awk -v hashes="$hashes" '
        /^constexpr std::uint64_t kExpectedHashes\[\] = \{$/ {
            print
            while ((getline line < hashes) > 0) { sub(/\r$/, "", line); print line }
            skip = 1
            next
        }
        skip && /^\};$/ { skip = 0 }
        !skip { print }
    ' "$table" >"$work/table"
    local changed
    changed=$(diff "$table" "$work/table" | grep -c '^>' || true)
    cp "$work/table" "$table"
    echo "$table: $changed of $(grep -c 'ull,$' "$table") worlds pinned anew"
}

# The test writes this build's table to VEERBOLT_TRACE_HASHES whether it matches or not; its own
# verdict is not what is asked here.
build linux behaviour_trace_tests
VEERBOLT_TRACE_HASHES="$work/posix" build/linux/tests/behaviour_trace/behaviour_trace_tests \
    --gtest_filter="$TEST" >/dev/null 2>&1 || true
pin "$TABLES/posix/expected_hashes.inc" "$work/posix"

# The Windows test program is a DLL that game_host.exe runs; Wine finds the Unix paths on its
# drive Z:, the current drive when started from here.
build windows-mingw behaviour_trace_tests game_host
VEERBOLT_TRACE_HASHES="$work/win32" build/windows-mingw/wine-run.sh \
    build/windows-mingw/sim/windows_host/game_host.exe \
    "$root/build/windows-mingw/tests/behaviour_trace/behaviour_trace_tests.dll" \
    --gtest_filter="$TEST" >/dev/null 2>&1 || true
pin "$TABLES/win32/expected_hashes.inc" "$work/win32"
