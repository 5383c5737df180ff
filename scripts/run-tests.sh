#!/usr/bin/env bash
# Builds and tests Veerbolt in every preset: the native plug-in and the simulated game, the same with
# AddressSanitizer and UndefinedBehaviorSanitizer, the same with ThreadSanitizer (the thread stress
# among them), a bounded libFuzzer run of each fuzz target, and the Windows DLL (its tests under
# Wine). The benchmarks are built but not run here: bench/run.sh runs them.
# On a fresh Debian 12 machine it first installs what the build needs (as root, or through sudo).
# Exits non-zero when anything fails.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/apt-install.sh

PRESETS=(linux linux-asan linux-tsan linux-fuzz windows-mingw)
JOBS=2

# Each package, and what shows that it is there, as the build looks for it.
REQUIRED=(
    cmake:cmake ninja-build:ninja g++:g++ valgrind:valgrind
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h
    libgtest-dev:/usr/src/googletest/CMakeLists.txt
    libbenchmark-dev:/usr/include/benchmark/benchmark.h
    g++-mingw-w64-x86-64:x86_64-w64-mingw32-g++-posix
    g++-mingw-w64-x86-64:x86_64-w64-mingw32-objdump
    wine64:wine
    clang:clang
    libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a
    nlohmann-json3-dev:/usr/include/nlohmann/json.hpp libcli11-dev:/usr/include/CLI/CLI.hpp
    unicode-data:/usr/share/unicode/EastAsianWidth.txt bzip2:bzip2
    python3-jsonschema:/usr/lib/python3/dist-packages/jsonschema/__init__.py
    zip:zip unzip:unzip
    chromium:chromium
)

run_preset() {
    local preset=$1
    echo "=== $preset"
    cmake --preset "$preset" &&
        cmake --build --preset "$preset" --parallel "$JOBS" &&
        ctest --preset "$preset" --output-on-failure --no-tests=error
}

# Wine leaves its server running for a few seconds after the last program; wait for it to go.
stop_wine() {
    local prefix=build/windows-mingw/wine/prefix
    if [[ -d "$prefix" ]] && command -v wineserver >/dev/null 2>&1; then
        WINEPREFIX="$PWD/$prefix" wineserver -w || true
    fi
}

require "${REQUIRED[@]}"

failed=()
for preset in "${PRESETS[@]}"; do
    run_preset "$preset" || failed+=("$preset")
done
stop_wine

if ((${#failed[@]} > 0)); then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
fi
echo "All presets passed: ${PRESETS[*]}"
