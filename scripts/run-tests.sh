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

PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev valgrind
          g++-mingw-w64-x86-64 wine64 clang libclang-rt-14-dev nlohmann-json3-dev libcli11-dev
          zip unzip)

# What the packages provide, as the build looks for it.
COMMANDS=(cmake ninja g++ valgrind x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-objdump wine
          clang zip unzip)
FILES=(/usr/include/gtest/gtest.h /usr/include/gmock/gmock.h /usr/src/googletest/CMakeLists.txt
       /usr/include/benchmark/benchmark.h /usr/include/nlohmann/json.hpp /usr/include/CLI/CLI.hpp)

missing_tools() {
    local name
    for name in "${COMMANDS[@]}"; do
        command -v "$name" >/dev/null 2>&1 || echo "$name"
    done
    for name in "${FILES[@]}"; do
        [[ -e "$name" ]] || echo "$name"
    done
    compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
        echo "libclang_rt.fuzzer"
}

install_missing() {
    local missing
    missing="$(missing_tools)"
    [[ -z "$missing" ]] && return 0
    echo "Missing: $(echo "$missing" | tr '\n' ' ')"
    apt_install "${PACKAGES[@]}"
    missing="$(missing_tools)"
    if [[ -n "$missing" ]]; then
        echo "Still missing after installing: $(echo "$missing" | tr '\n' ' ')" >&2
        return 1
    fi
}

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

install_missing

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
