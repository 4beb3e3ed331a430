#!/usr/bin/env bash
# Transposing on the real binary in a real X server, driven by xdotool: a grid in C
# typed into the grid window and saved, moved up a tone with Ctrl+T, the arrow keys
# and Entrée, and saved again; the same grid typed in D and saved. The grid moved
# must differ from the grid in C and equal the grid typed in D, to the pixel.
# Usage: transpose.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
need_tools Xvfb xdotool convert compare xwininfo
start_x 1600x1050

start_program "$app"
# A whole grid typed into the grid window, in place of what it held. Without a
# window manager no window takes the keys back when a dialog closes: a click on
# a sheet cell gives them to the program's window, as a user would.
type_grid() {
    click 1100 600
    xdotool key ctrl+e
    dialog 'Saisir la grille'
    xdotool key ctrl+a
    line "$1" ctrl+Return
    gone 'Saisir la grille'
}

type_grid "Intro |: C . . . | Am7 . . . | Dm7 . G7 . | C/E . G7 . | C . . . :|"
save_sheet "$work/inC.bmp"
click 1100 600
xdotool key ctrl+t
dialog '^Transposer$'
xdotool key --delay 80 Up Up Return
gone '^Transposer$' || { echo "FAIL: the window did not close on Entrée"; exit 1; }
save_sheet "$work/moved.bmp"

type_grid "Intro |: D . . . | Bm7 . . . | Em7 . A7 . | D/F# . A7 . | D . . . :|"
save_sheet "$work/typed.bmp"

fails=0
for f in inC moved typed; do
    [ -s "$work/$f.bmp" ] || { echo "FAIL: $f.bmp was not saved"; fails=1; }
done
if [ $fails -eq 0 ]; then
    moved=$(compare -metric AE "$work/inC.bmp" "$work/moved.bmp" null: 2>&1)
    diff=$(compare -metric AE "$work/moved.bmp" "$work/typed.bmp" null: 2>&1)
    strokes=$(convert "$work/moved.bmp" -crop 640x82+0+27 +repage -colorspace gray -threshold 50% -negate \
                  -format '%[fx:mean*w*h]' info:)
    if [ "$moved" = "0" ] || [ "$moved" = "" ]; then
        echo "FAIL: the grid did not move ($moved pixels differ from the grid in C)"; fails=1
    elif [ "$diff" = "0" ] && awk -v v="$strokes" 'BEGIN { exit !(v >= 500) }'; then
        echo "ok: the grid moved up a tone ($moved pixels changed) equals the grid typed in D," \
             "$strokes dark pixels in its first line"
    else
        echo "FAIL: $diff pixels differ from the grid typed in D, $strokes dark pixels in the first line"; fails=1
    fi
fi
[ $fails -eq 0 ] || { import -window root "$work/fail.png"; cp "$work"/*.png "$work"/*.bmp /tmp/ 2>/dev/null; }
exit $fails
