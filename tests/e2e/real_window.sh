#!/usr/bin/env bash
# One user session on the real binary in a real X server, driven by xdotool:
# choose a template, drag chords from the palette into its slots with the mouse,
# type a chord and click a slot, stamp two sheet cells, save through the real file
# dialog, and check the saved picture's pixels.
# Usage: real_window.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
need_tools Xvfb xdotool convert xwininfo
start_x 1600x1050

start_program "$app"


click 287 285                           # template 3
drag $(cell 3 0) 323 233                # "C"  -> Ed3G
drag $(cell 19 3) 382 248               # "E11" -> Ed3D
click 348 275                           # the typed "Eb79/Bb" -> Ed3B
double_click $((6 + 200)) $((307 + 60))       # sheet cell (1, 0)
double_click $((6 + 700)) $((307 + 400))      # sheet cell (5, 4)

out="$work/grille.bmp"
save_sheet "$out"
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
