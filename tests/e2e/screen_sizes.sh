#!/usr/bin/env bash
# The real binary on X screens of several sizes, driven by xdotool: the window must
# open wholly on screen, scroll where the screen is smaller than its 1530 x 995
# client area, and still be usable: chords dragged into a template, a sign carried
# from the panel onto the template past the view's edge (the view follows), the
# measure stamped into sheet line 1 with the view at the top and into line 8 with
# the view at the bottom, a sign sent home by its double click, the sheet saved
# through the real dialog. The saved picture must hold two equal stamped cells.
# A size ending in "+wm" runs under a window manager, whose frame the window learns
# only once it is mapped (skipped where openbox is not installed).
# Usage: screen_sizes.sh <path-to-harmobloc> [WxH[+wm] ...]   (run from the folder holding Grille.bmp)
# With HARMOBLOC_SCREENSHOTS set to a folder, screenshots of each screen go there.
set -uo pipefail
app=$(readlink -f "$1")
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1366x768 1280x720 1600x1200 1366x768+wm)
for tool in Xvfb xdotool xwininfo xprop convert compare; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed, no real X server test"
        exit 77
    fi
done

CW=1530; CH=995   # the client area the layout is drawn for
BAR=14            # the scroll bars' thickness in the default style
work=$(mktemp -d)
xvfb=""; prog=""; wm=""
cleanup() {
    for p in "$prog" "$wm" "$xvfb"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
    wait 2>/dev/null; prog=""; wm=""; xvfb=""
}
trap 'cleanup; rm -rf "$work"' EXIT
. "$(dirname "$0")/session.sh"
fails=0
fail() { echo "FAIL ($size): $*"; fails=1; }
shot() { [ -n "${HARMOBLOC_SCREENSHOTS:-}" ] && import -window root "$HARMOBLOC_SCREENSHOTS/x-$size-$1.png"; }

# Points are given in the form's coordinates; sx, sy is how far the view is scrolled.
at() {
    local x=$(($1 - sx)) y=$(($2 - sy))
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ "$x" -ge "$VW" ] || [ "$y" -ge "$VH" ]; then
        fail "form point $1,$2 is not in view (scrolled by $sx,$sy)"
    fi
    xdotool mousemove $((OX + x)) $((OY + y))
}
# The wheel, over the sheet in any state of the view: up/down, then left/right.
wheel() { xdotool mousemove $((OX + 300)) $((OY + VH - 60)); xdotool click --repeat 40 --delay 5 "$1"; sleep 0.3; }
top() { wheel 4; sy=0; }
bottom() { wheel 5; sy=$MAXY; }
left() { wheel 6; sx=0; }
right() { wheel 7; sx=$MAXX; }

session() {
    local screen=${size%+wm} sw sh
    sw=${screen%x*}; sh=${screen#*x}
    if [ "$screen" != "$size" ] && ! command -v openbox >/dev/null; then
        echo "SKIPPED ($size): openbox is not installed"
        return
    fi
    start_x "$screen"
    if [ "$screen" != "$size" ]; then
        start_wm || { fail "the window manager did not start"; cat "$work/wm.log"; return; }
    fi
    env -u QT_QPA_PLATFORM -u QT_QPA_PLATFORMTHEME "$app" >"$work/app.log" 2>&1 &
    prog=$!
    local win=""
    for _ in $(seq 100); do
        win=$(xdotool search --onlyvisible --name '^HARMOBLOC$' 2>/dev/null | head -1)
        [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { fail "the window did not open"; cat "$work/app.log" "$work/xvfb.log"; return; }
    sleep 1
    # The client area's place on the screen, and the frame around it.
    local X Y WIDTH HEIGHT left=0 right=0 top=0 bottom=0 extents
    X=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ { print $NF }')
    Y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ { print $NF }')
    WIDTH=$(xwininfo -id "$win" | awk '/^ *Width:/ { print $NF }')
    HEIGHT=$(xwininfo -id "$win" | awk '/^ *Height:/ { print $NF }')
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
    OX=$X; OY=$Y
    echo "$size: client $WIDTH x $HEIGHT at $X,$Y, frame $left,$right,$top,$bottom"
    [ -z "$wm" ] || [ "$top" -gt 0 ] || { fail "the window manager left the window without a frame"; cat "$work/wm.log"; }
    # Wholly on screen, frame included; the layout's own size, centred, where it fits.
    [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] && [ $((X + WIDTH + right)) -le "$sw" ] \
        && [ $((Y + HEIGHT + bottom)) -le "$sh" ] || fail "the window is not wholly on the screen"
    if [ "$sw" -ge "$CW" ] && [ "$sh" -ge "$CH" ] && [ -z "$wm" ]; then
        [ "$WIDTH" = "$CW" ] && [ "$HEIGHT" = "$CH" ] || fail "client is $WIDTH x $HEIGHT"
        [ "$X" = $(( (sw - CW) / 2 )) ] && [ "$Y" = $(( (sh - CH) / 2 )) ] || fail "not centred"
    fi
    local hbar=0 vbar=0
    if [ "$WIDTH" -lt "$CW" ] || { [ "$HEIGHT" -lt "$CH" ] && [ "$WIDTH" -lt $((CW + BAR)) ]; }; then hbar=1; fi
    if [ "$HEIGHT" -lt "$CH" ] || { [ "$WIDTH" -lt "$CW" ] && [ "$HEIGHT" -lt $((CH + BAR)) ]; }; then vbar=1; fi
    VW=$((WIDTH - vbar * BAR)); VH=$((HEIGHT - hbar * BAR))
    MAXX=$(( CW > VW ? CW - VW : 0 )); MAXY=$(( CH > VH ? CH - VH : 0 ))
    sx=0; sy=0
    shot start

    click 287 285                           # template 3
    drag $(cell 3 0) 323 233                # "C"  -> Ed3G
    drag $(cell 19 3) 382 248               # "E11" -> Ed3D
    click 348 275                           # the typed "Eb79/Bb" -> Ed3B
    drag $((1149 + 3)) $((344 + 40)) $((284 + 3)) $((207 + 40))    # the left bar onto the template's left edge

    # "1e fois" from the panel, with the view scrolled to the panel: carried to the
    # view's left edge, held there while the view follows, then onto the template.
    right
    at $((1404 + 5)) $((376 + 5)); xdotool mousedown 1; sleep 0.1
    for i in 1 2 3 4; do xdotool mousemove $((OX + 3 + (1404 + 5 - sx - 3) * (4 - i) / 4)) $((OY + 200)); sleep 0.05; done
    sleep 2
    sx=0
    at $((368 + 5)) $((210 + 5)); sleep 0.1; at $((368 + 5)) $((210 + 5)); sleep 0.2
    xdotool mouseup 1; sleep 0.3
    shot carried

    double_click $((6 + 256 + 60)) $((307 + 60))             # line 1, view at the top
    bottom
    double_click $((6 + 256 + 60)) $((307 + 27 + 7 * 82 + 40))    # line 8, view at the bottom
    shot stamped
    top

    # Its double click sends the sign home and parks the pointer at 910, 270.
    double_click $((368 + 10)) $((210 + 6))
    eval "$(xdotool getmouselocation --shell)"
    [ "$X" = 910 ] && [ "$Y" = 270 ] || fail "pointer parked at $X,$Y"
    shot home

    local out="$work/grille-$size.bmp"
    save_sheet "$out"
    cleanup
    [ -s "$out" ] || { fail "nothing was saved"; return; }

    local dims
    dims=$(convert "$out" -format '%wx%h' info:)
    [ "$dims" = "1025x684" ] || { fail "saved picture is $dims"; return; }
    convert "$out" -crop 128x82+256+27 +repage "$work/line1.png"
    convert "$out" -crop 128x82+256+601 +repage "$work/line8.png"
    local differ dark
    differ=$(compare -metric AE "$work/line1.png" "$work/line8.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "the cells of lines 1 and 8 differ in $differ pixels"
    dark=$(convert "$work/line8.png" -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)
    [ "$dark" -ge 500 ] && [ "$dark" -le 6000 ] || fail "line 8 holds $dark dark pixels"
    # The left bar's dots (columns 7 to 10 of the cell, rows 22 to 25) and the
    # sign's text at the top right, where the template alone is white.
    dark=$(convert "$work/line8.png" -crop 4x4+7+22 +repage -colorspace gray -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$dark" -ge 8 ] || fail "the bar's dots are missing ($dark)"
    dark=$(convert "$work/line8.png" -crop 40x12+84+3 +repage -colorspace gray -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$dark" -ge 15 ] || fail "the carried sign is missing ($dark)"
    echo "ok: $size (line 8 has $dark sign pixels and equals line 1)"
}

for size in "${sizes[@]}"; do
    session
    cleanup
done
exit $fails
