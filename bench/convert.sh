#!/usr/bin/env bash
# A 64-measure chord grid converted to PDF from a shell: `harmobloc -o x.pdf` as a
# whole process against LilyPond's chord grid of the same 64 measures, in turns in
# the same run, so that the machine's load touches both alike. LilyPond is
# installed here when missing (it is a yardstick, not a dependency).
# Usage: bench/convert.sh [build-dir] [runs]
set -euo pipefail
build=$(readlink -f "${1:-build}")
runs=${2:-10}
if ! command -v lilypond >/dev/null; then
    SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get install -y -q --no-install-recommends lilypond >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Eight lines of eight measures, every measure different: one, two or four chords.
roots=(C Db D Eb E F Gb G Ab A Bb B)
lily_roots=(c des d ees e f ges g aes a bes b)
kinds=("m7" "7" "maj7" "m7b5")
lily_kinds=("m7" "7" "maj7" "m7.5-")
{
    echo "{title: Soixante-quatre}"
    echo "{start_of_grid}"
    for line in 0 1 2 3 4 5 6 7; do
        row="|"
        for m in 0 1 2 3 4 5 6 7; do
            i=$(( line * 8 + m )); r=$(( (i * 5) % 12 )); k=$(( i % 4 ))
            a="${roots[$r]}${kinds[$k]}"; b="${roots[$(( (r + 7) % 12 ))]}7"
            case $(( i % 3 )) in
                0) row+=" $a . . . |" ;;
                1) row+=" $a . $b . |" ;;
                2) row+=" $a $b ${roots[$(( (r + 2) % 12 ))]}m7 ${roots[$(( (r + 9) % 12 ))]}7 |" ;;
            esac
        done
        echo "$row"
    done
    echo "{end_of_grid}"
} > grid.cho
{
    echo '\version "2.24.0"'
    echo '\header { title = "Soixante-quatre" tagline = ##f }'
    echo '\paper { indent = 0 }'
    echo '\new ChordGrid \chordmode {'
    for i in $(seq 0 63); do
        r=$(( (i * 5) % 12 )); k=$(( i % 4 ))
        a="${lily_roots[$r]}1:${lily_kinds[$k]}"
        b="${lily_roots[$(( (r + 7) % 12 ))]}:7"
        case $(( i % 3 )) in
            0) echo "  ${a}" ;;
            1) echo "  ${lily_roots[$r]}2:${lily_kinds[$k]} ${b%:7}2:7" ;;
            2) echo "  ${lily_roots[$r]}4:${lily_kinds[$k]} ${b%:7}4:7 ${lily_roots[$(( (r + 2) % 12 ))]}4:m7 ${lily_roots[$(( (r + 9) % 12 ))]}4:7" ;;
        esac
        [ $(( i % 8 )) -eq 7 ] && echo '  \break'
    done
    echo '}'
} > grid.ly

unset DISPLAY QT_QPA_PLATFORM
time_of() { local s=$EPOCHREALTIME; "$@" >/dev/null 2>&1; awk -v s="$s" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", e - s }'; }
lilypond -s -o warm grid.ly >/dev/null 2>&1 || { echo "LilyPond does not read the grid"; lilypond -o warm grid.ly; exit 1; }
"$build/harmobloc" -o warm.pdf grid.cho
ours=(); theirs=()
for _ in $(seq "$runs"); do
    ours+=("$(time_of "$build/harmobloc" -o ours.pdf grid.cho)")
    theirs+=("$(time_of lilypond -s -o theirs grid.ly)")
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
o=$(median "${ours[@]}") t=$(median "${theirs[@]}")
echo "harmobloc -o x.pdf, 64 measures: median $o s of $runs runs ($(stat -c %s ours.pdf) bytes)"
echo "lilypond chord grid, 64 measures: median $t s of $runs runs ($(stat -c %s theirs.pdf) bytes)"
awk -v o="$o" -v t="$t" 'BEGIN { printf "ratio %.3f (goal at most 0.1)\n", o / t }'
