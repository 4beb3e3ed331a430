#!/usr/bin/env bash
# Typing the chords on the real binary in a real X server, driven by xdotool: a
# grid typed into the grid window and applied with Ctrl+Entrée, then the same
# measures typed cell by cell on the next line, with Entrée; Échap leaves a cell as
# it was. The saved picture must show each typed cell equal to the applied one.
# Usage: typing.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
need_tools Xvfb xdotool convert compare xwininfo
start_x 1600x1050

start_program "$app"

measures=("Intro |: Dm7 . G7 ." "C A7 Dm ." "Em . A7 D7" "Gm7 C7 F Bb :|")

# The whole grid, through the grid window.
click 1100 600                          # the sheet's cell (8, 3): the window has the keys
xdotool key ctrl+e
dialog 'Saisir la grille'
line "{title: Essai au clavier}" Return
line "{start_of_grid}" Return
line "${measures[0]} | ${measures[1]} | ${measures[2]} | ${measures[3]}" Return Return
# A second line of empty cells, for the typed ones: the line count follows the grid.
line "| . | . | . | . | . |" Return
line "{end_of_grid}" ctrl+Return
for _ in $(seq 50); do
    xdotool search --onlyvisible --name 'Saisir la grille' >/dev/null 2>&1 || break
    sleep 0.1
done

# The same measures, one a cell, on the sheet's second line, kept by the save.
click $((6 + 64)) $((307 + 27 + 82 + 41))     # cell (0, 1)
for m in "${measures[@]}"; do
    line "$m" Return
done
line "G" Escape                         # cell (4, 1): given up, left blank
# A chord corrected: cell (5, 1) typed as it should be, cell (6, 1) with a wrong
# chord, then opened again with Entrée and its text replaced.
xdotool key --delay 60 Right; line "C A7 Dm7 ." Return; line "C A7 Dm ." Return
click $((6 + 6 * 128 + 64)) $((307 + 27 + 82 + 41))   # cell (6, 1)
xdotool key --delay 60 Return ctrl+a; line "C A7 Dm7 ." Return

out="$work/grille.bmp"
save_sheet "$out"
[ -s "$out" ] || { echo "FAIL: nothing was saved"; import -window root "$work/fail.png"; exit 1; }

fails=0
cellcrop() { convert "$out" -crop "128x82+$((128 * $1))+$((27 + 82 * $2))" +repage "$work/cell-$1-$2.png"; }
dark() { convert "$work/cell-$1-$2.png" -crop 124x78+2+2 +repage -colorspace gray -threshold 50% -negate \
             -format '%[fx:mean*w*h]' info:; }
for k in 0 1 2 3; do
    cellcrop "$k" 0; cellcrop "$k" 1
    diff=$(compare -metric AE "$work/cell-$k-0.png" "$work/cell-$k-1.png" null: 2>&1)
    strokes=$(dark "$k" 0)
    if [ "$diff" = "0" ] && awk -v v="$strokes" 'BEGIN { exit !(v >= 100) }'; then
        echo "ok: typed cell ($k, 1) equals the applied cell ($k, 0), $strokes dark pixels"
    else
        echo "FAIL: cell $k: $diff pixels differ, $strokes dark pixels"; fails=1
    fi
done
cellcrop 5 1; cellcrop 6 1
diff=$(compare -metric AE "$work/cell-6-1.png" "$work/cell-5-1.png" null: 2>&1)
if [ "$diff" = "0" ]; then echo "ok: the corrected cell (6, 1) equals the cell typed right"
else echo "FAIL: corrected cell (6, 1): $diff pixels differ from cell (5, 1)"; fails=1; fi
if grep -q HMBLOC "$out"; then echo "ok: the saved file keeps its chords"
else echo "FAIL: the saved file holds no block of chords"; fails=1; fi
cellcrop 4 1
blank=$(dark 4 1)
if [ "$blank" = "0" ]; then echo "ok: Échap left cell (4, 1) blank"; else echo "FAIL: cell (4, 1) has $blank dark pixels"; fails=1; fi
[ $fails -eq 0 ] || { import -window root "$work/fail.png"; cp "$work/fail.png" "$out" /tmp/ 2>/dev/null; }
exit $fails
