#!/usr/bin/env bash
# Whole-process start-up: exec to the first paint of the complete window, offscreen,
# for the editor and for an empty window of the same size, in the same run. The two
# programs take turns, so that a change in the machine's load touches both alike.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
cd "$build"
# One screen with room for the whole window, as on a desktop: the editor's window
# then shows its whole client area, as large as the empty window.
screens=$(mktemp --suffix=.json)
timing=$(mktemp)
trap 'rm -f "$screens" "$timing"' EXIT
echo '{"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200}]}' >"$screens"
export QT_QPA_PLATFORM="offscreen:configfile=$screens"
declare -A times mems
once() {
    local prog=$1 start end
    start=$EPOCHREALTIME
    /usr/bin/time -o "$timing" -f "%M" "./$prog" >/dev/null 2>&1
    end=$EPOCHREALTIME
    times[$prog]+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }') "
    mems[$prog]+="$(tail -1 "$timing") "
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
once bench_startup_empty; once bench_startup_app   # warm the caches, not counted
times=(); mems=()
for _ in $(seq "$runs"); do
    once bench_startup_empty
    once bench_startup_app
done
te=$(echo "${times[bench_startup_empty]}" | median); ta=$(echo "${times[bench_startup_app]}" | median)
me=$(echo "${mems[bench_startup_empty]}" | median); ma=$(echo "${mems[bench_startup_app]}" | median)
echo "empty window: median ${te} s, peak ${me} KiB"
echo "editor:       median ${ta} s, peak ${ma} KiB"
awk -v a="$ta" -v e="$te" -v ma="$ma" -v me="$me" \
    'BEGIN { printf "ratio: time %.2f, peak memory %.2f\n", a / e, ma / me }'
