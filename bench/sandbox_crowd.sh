#!/usr/bin/env bash
# The sandbox in a crowd, as a user runs it: twenty bow shots among 100,000 actors scattered at
# random on a 40,000-unit square ahead of the player, every output but the replay page (the report
# on standard output, --svg, --csv, --json, each into a fresh folder). Measured side by side with
# Python's json.load reading the same file, run for run, and reported as the medians, their ratio
# and the program's peak memory. Then a scenario of 100,000 shots, which the sandbox refuses before
# playing it. docs/performance.md records the figures.
#
#   bench/sandbox_crowd.sh [runs]      (default 5)
#
# Builds veerbolt-sandbox in the linux preset if needed. Needs python3 and GNU time.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/apt-install.sh
require cmake:cmake ninja-build:ninja g++:g++ python3:python3 time:/usr/bin/time \
    nlohmann-json3-dev:/usr/include/nlohmann/json.hpp libcli11-dev:/usr/include/CLI/CLI.hpp \
    unicode-data:/usr/share/unicode/EastAsianWidth.txt \
    libgtest-dev:/usr/include/gtest/gtest.h libgmock-dev:/usr/include/gmock/gmock.h

RUNS=${1:-5}
SANDBOX=build/linux/sandbox/veerbolt-sandbox
cmake --preset linux >/dev/null
cmake --build --preset linux --target veerbolt-sandbox >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The same crowd on every run of this script: a fixed seed, positions to a tenth of a unit.
python3 - "$WORK" <<'EOF'
import json, random, sys
folder = sys.argv[1]
rng = random.Random(17)
actors = [{"name": f"actor {i}",
           "position": [round(rng.uniform(-20000, 20000), 1), round(rng.uniform(0, 40000), 1), 0]}
          for i in range(100000)]
shots = [{"at": round(0.1 * (i + 1), 1), "type": "shoot"} for i in range(20)]
crowd = {"name": "crowd", "duration": 3, "actors": actors,
         "timeline": [{"at": 0, "type": "message"}] + shots}
with open(f"{folder}/crowd.json", "w") as out:
    json.dump(crowd, out, indent=1)
many = {"name": "many shots", "duration": 20,
        "timeline": [{"at": 0, "type": "message"}] +
                    [{"at": round(i * 0.0002, 4), "type": "shoot"} for i in range(100000)]}
with open(f"{folder}/shots.json", "w") as out:
    json.dump(many, out)
EOF

seconds_and_kilobytes() { # the command's elapsed seconds and peak resident kilobytes
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >/dev/null 2>&1 || {
        echo "failed: $*" >&2
        exit 1
    }
    cat "$WORK/time"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "=== Twenty shots among 100,000 actors ($(du -h "$WORK/crowd.json" | cut -f1) of JSON), $RUNS runs"
: >"$WORK/python" >"$WORK/sandbox" >"$WORK/peak"
for ((run = 1; run <= RUNS; ++run)); do
    read -r python _ < <(seconds_and_kilobytes python3 -c \
        'import json, sys; json.load(open(sys.argv[1]))' "$WORK/crowd.json")
    out="$WORK/run$run"
    mkdir "$out"
    read -r seconds peak < <(seconds_and_kilobytes sh -c \
        '"$1" "$2/crowd.json" --quiet --svg "$3/c.svg" --csv "$3/c.csv" --json "$3/c.json" >"$3/c.txt"' \
        sh "$SANDBOX" "$WORK" "$out")
    echo "$python" >>"$WORK/python"
    echo "$seconds" >>"$WORK/sandbox"
    echo "$peak" >>"$WORK/peak"
    printf '  run %d: json.load %5.2f s, sandbox %5.2f s, %4d MB at most\n' "$run" "$python" "$seconds" \
        "$((peak / 1024))"
    [[ $run -eq 1 ]] && du -ch "$out"/c.* | sed 's/^/    /'
    rm -rf "$out"
done
python=$(median <"$WORK/python")
sandbox=$(median <"$WORK/sandbox")
peak=$(sort -g "$WORK/peak" | tail -1)
ratio=$(awk -v s="$sandbox" -v p="$python" 'BEGIN { printf "%.1f", s / p }')
verdict() { if awk "BEGIN { exit !($1) }"; then echo met; else echo "NOT met"; fi; }
printf '  median: json.load %.2f s, sandbox %.2f s: %s times (goal <= 4: %s)\n' "$python" "$sandbox" \
    "$ratio" "$(verdict "$ratio <= 4")"
printf '  peak: %d MB (goal < 400: %s)\n' "$((peak / 1024))" "$(verdict "$peak < 400 * 1024")"

echo "=== 100,000 shots"
status=0
/usr/bin/time -f "%e %M" -o "$WORK/time" "$SANDBOX" "$WORK/shots.json" --quiet \
    >/dev/null 2>"$WORK/refusal" || status=$?
read -r seconds peak < <(tail -1 "$WORK/time")
printf '  exit %d after %.2f s, %d MB at most: %s\n' "$status" "$seconds" "$((peak / 1024))" \
    "$(head -1 "$WORK/refusal")"
