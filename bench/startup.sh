#!/usr/bin/env bash
# Start-up of the editor against an empty window of the same size, offscreen, in
# the same run: from exec to the end of the first paint of the complete window
# (the start-up), and to the end of the process (the whole run, exit included).
# The two programs take turns, so that a change in the machine's load touches both
# alike. Usage: bench/startup.sh [build-dir] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-20}
cd "$build"
# One screen with room for the whole window, as on a desktop: the editor's window
# then shows its whole client area, as large as the empty window.
screens=$(mktemp --suffix=.json)
timing=$(mktemp)
said=$(mktemp)
trap 'rm -f "$screens" "$timing" "$said"' EXIT
echo '{"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1200}]}' >"$screens"
export QT_QPA_PLATFORM="offscreen:configfile=$screens"
declare -A paints wholes mems
once() {
    local prog=$1 start end painted
    start=$EPOCHREALTIME
    /usr/bin/time -o "$timing" -f "%M" "./$prog" >"$said" 2>/dev/null
    end=$EPOCHREALTIME
    painted=$(awk '/^painted / { print $2 }' "$said")
    paints[$prog]+="$(awk -v s="$start" -v e="$painted" 'BEGIN { printf "%.4f", e - s }') "
    wholes[$prog]+="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }') "
    mems[$prog]+="$(tail -1 "$timing") "
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
once bench_startup_empty; once bench_startup_app   # warm the caches, not counted
paints=(); wholes=(); mems=()
for _ in $(seq "$runs"); do
    once bench_startup_empty
    once bench_startup_app
done
pe=$(echo "${paints[bench_startup_empty]}" | median); pa=$(echo "${paints[bench_startup_app]}" | median)
we=$(echo "${wholes[bench_startup_empty]}" | median); wa=$(echo "${wholes[bench_startup_app]}" | median)
me=$(echo "${mems[bench_startup_empty]}" | median); ma=$(echo "${mems[bench_startup_app]}" | median)
echo "empty window: start-up ${pe} s, whole run ${we} s, peak ${me} KiB"
echo "editor:       start-up ${pa} s, whole run ${wa} s, peak ${ma} KiB"
awk -v pa="$pa" -v pe="$pe" -v wa="$wa" -v we="$we" -v ma="$ma" -v me="$me" \
    'BEGIN { printf "ratio: start-up %.2f, whole run %.2f, peak memory %.2f\n", pa / pe, wa / we, ma / me }'
