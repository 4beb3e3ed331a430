#!/usr/bin/env bash
# One user session on the real binary in a real X server, driven by xdotool:
# choose a template, drag chords from the palette into its slots with the mouse,
# type a chord and click a slot, stamp two sheet cells, save through the real file
# dialog, and check the saved picture's pixels.
# Usage: real_window.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")
for tool in Xvfb xdotool convert; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed, no real X server test"
        exit 77
    fi
done

work=$(mktemp -d)
# Xvfb picks a free display itself and writes its number once it is ready: a number
# chosen here could be taken by a session running at the same time.
Xvfb -displayfd 3 -screen 0 1600x1050x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() { kill "$prog" "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
if ! xdotool getmouselocation >/dev/null 2>&1; then
    echo "SKIPPED: no X server could be started"
    exit 77
fi

unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME
"$app" >"$work/app.log" 2>&1 &
prog=$!
win=""
for _ in $(seq 100); do
    for w in $(xdotool search --name '^HARMOBLOC$' 2>/dev/null); do
        xdotool getwindowgeometry "$w" | grep -q '1530x995' && win=$w
    done
    [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: the window did not open"; cat "$work/app.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
OX=$X; OY=$Y
sleep 0.5

at() { xdotool mousemove $((OX + $1)) $((OY + $2)); }
click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }
# Waits until $2 windows (1 unless told) named $1 show, before keys are typed into
# a dialog of the program: a slow run (a sanitizer build, a busy machine) opens it
# late. Names match whatever their case, so a box titled "Harmobloc" is the second
# window of that name beside the main one.
dialog() {
    local focus
    for _ in $(seq 200); do
        if [ "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l)" -ge "${2:-1}" ]; then
            # Keys go where the focus is: wait until the box has it, not the main
            # window still, as happens on a loaded machine.
            focus=$(xdotool getwindowfocus -f 2>/dev/null)
            [ -n "$focus" ] && [ "$focus" != "$win" ] \
                && xdotool getwindowname "$focus" 2>/dev/null | grep -qiE "$1" && break
        fi
        sleep 0.1
    done
    sleep 0.2
}
dclick() { at "$1" "$2"; xdotool click --repeat 2 --delay 60 1; sleep 0.4; }
drag() {   # from x y to x y, with the button held and several moves on the way
    at "$1" "$2"; xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4 5 6 7 8; do
        at $(( $1 + ($3 - $1) * i / 8 )) $(( $2 + ($4 - $2) * i / 8 )); sleep 0.05
    done
    sleep 0.1; xdotool mouseup 1; sleep 0.3
}
cell() { echo $(( 8 + 63 * $1 + 30 )) $(( 34 + 16 * $2 + 7 )); }

click 287 285                           # template 3
drag $(cell 3 0) 323 233                # "C"  -> Ed3G
drag $(cell 19 3) 382 248               # "E11" -> Ed3D
click 348 275                           # the typed "Eb79/Bb" -> Ed3B
dclick $((6 + 200)) $((307 + 60))       # sheet cell (1, 0)
dclick $((6 + 700)) $((307 + 400))      # sheet cell (5, 4)

out="$work/grille.bmp"
click 1050 16                           # "4- Sauver une grille"
dialog '^Harmobloc$' 2; xdotool key Return   # "Oui"
dialog '^Enregistrer sous$'
xdotool type --delay 20 "$out"; sleep 0.2; xdotool key Return
for _ in $(seq 200); do [ -s "$out" ] && break; sleep 0.1; done
dialog '^Harmobloc$' 2; xdotool key Return   # the confirmation box
[ -s "$out" ] || { echo "FAIL: nothing was saved"; import -window root "$work/fail.png"; exit 1; }

# The picture: 1025 x 684; frames around the two cells, strokes inside them,
# and an untouched cell white inside.
size=$(convert "$out" -format '%wx%h' info:)
[ "$size" = "1025x684" ] || { echo "FAIL: saved picture is $size"; exit 1; }
dark() { convert "$out" -crop "$1" +repage -colorspace gray -threshold 50% -negate -format '%[fx:mean*w*h]' info:; }
fails=0
check() { if awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }'; then
              echo "ok: $1 ($2)"; else echo "FAIL: $1 ($2 not in $3..$4)"; fails=1; fi; }
for c in "128 27" "640 355"; do
    set -- $c
    check "left frame of cell at $1,$2" "$(dark 1x82+$1+$2)" 82 82
    check "top frame of cell at $1,$2" "$(dark 128x1+$1+$2)" 128 128
    check "frame inside the right grid line at $1,$2" "$(dark 1x80+$(($1 + 127))+$(($2 + 1)))" 80 80
    check "strokes inside cell at $1,$2" "$(dark 124x78+$(($1 + 2))+$(($2 + 2)))" 200 6000
done
check "an empty cell stays white" "$(dark 124x78+$((384 + 2))+$((191 + 2)))" 0 0
exit $fails
