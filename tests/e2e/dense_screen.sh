#!/usr/bin/env bash
# The sheet on a screen of two device pixels per pixel (QT_SCALE_FACTOR=2), on the
# real binary in a real X server: the same grid typed and saved at scale 1 and at
# scale 2. At scale 2 the measures are drawn at the screen's resolution (their
# chords have detail within each 2 x 2 block, not the 1x pixels doubled); the
# saved BMP is byte for byte the one saved at scale 1.
# Usage: dense_screen.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
need_tools Xvfb xdotool convert compare xwininfo
start_x 3200x2100

fails=0
for SCALE in 1 2; do
    start_program env QT_SCALE_FACTOR=$SCALE "$app"
    click 1100 600
    xdotool key ctrl+e
    dialog 'Saisir la grille'
    xdotool key ctrl+a
    line "| Cm7 . . . | F7 . . . | Gm . C7/G . | Bb7(b9) . . . |" ctrl+Return
    gone 'Saisir la grille'
    save_sheet "$work/scale$SCALE.bmp"
    [ -s "$work/scale$SCALE.bmp" ] || { echo "FAIL: nothing saved at scale $SCALE"; fails=1; }
    # The first line's four cells as the screen shows them.
    import -window root -crop "$((512 * SCALE))x$((82 * SCALE))+$((OX + 6 * SCALE))+$((OY + (307 + 27) * SCALE))" \
        +repage "$work/shown$SCALE.png"
    kill "$prog" 2>/dev/null; wait "$prog" 2>/dev/null; prog=""
done

if cmp -s "$work/scale1.bmp" "$work/scale2.bmp"; then
    echo "ok: the sheet saved at scale 2 is byte for byte the one saved at scale 1"
else
    echo "FAIL: the sheets saved at scale 1 and 2 differ"; fails=1
fi
# Pixels doubled would come back whole from one pixel in four; drawn detail does not.
convert "$work/shown2.png" -sample 50% -sample 200% "$work/blocky.png"
detail=$(compare -metric AE "$work/shown2.png" "$work/blocky.png" null: 2>&1)
doubled=$(convert "$work/shown1.png" -sample 200% png:- | compare -metric AE - "$work/shown2.png" null: 2>&1)
if awk -v d="$detail" -v e="$doubled" 'BEGIN { exit !(d > 2000 && e > 2000) }'; then
    echo "ok: at scale 2 the chords show $detail pixels of detail the doubled sheet lacks"
else
    echo "FAIL: at scale 2 the sheet looks enlarged ($detail pixels of detail, $doubled differ from 1x doubled)"
    fails=1
fi
[ $fails -eq 0 ] || cp "$work"/shown*.png "$work"/scale*.bmp /tmp/ 2>/dev/null
exit $fails
