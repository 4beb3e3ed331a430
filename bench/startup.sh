#!/usr/bin/env bash
# Whole-process start-up: exec to the first paint of the complete window, offscreen,
# for the editor and for an empty window of the same size, in the same run.
# Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
cd "$build"
export QT_QPA_PLATFORM=offscreen
measure() {
    local prog=$1 times=() mems=()
    for _ in $(seq "$runs"); do
        start=$EPOCHREALTIME
        /usr/bin/time -o /tmp/startup.time -f "%M" "./$prog" >/dev/null 2>&1
        end=$EPOCHREALTIME
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }')")
        mems+=("$(tail -1 /tmp/startup.time)")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}' > "/tmp/$prog.t"
    printf '%s\n' "${mems[@]}" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}' > "/tmp/$prog.m"
}
measure bench_startup_empty
measure bench_startup_app
te=$(cat /tmp/bench_startup_empty.t); ta=$(cat /tmp/bench_startup_app.t)
me=$(cat /tmp/bench_startup_empty.m); ma=$(cat /tmp/bench_startup_app.m)
echo "empty window: median ${te} s, peak ${me} KiB"
echo "editor:       median ${ta} s, peak ${ma} KiB"
awk -v a="$ta" -v e="$te" -v ma="$ma" -v me="$me" \
    'BEGIN { printf "ratio: time %.2f, peak memory %.2f\n", a / e, ma / me }'
