#!/usr/bin/env bash
# A quick double-click on a placed sign sends it home, on the real binary in a real
# X server under a window manager, with xdotool's clicks: the release of each press
# comes right behind it, often before the program has handled the press, as a
# user's quick double-click does, which no offscreen suite can produce.
# Two signs: the left repeat bar laid over template 2 must end at its home column
# with the Top it had, the word INTRO lifted onto the row of the templates at its
# home place, and the pointer must stand at the parking point, 910, 270 of the
# screen. Three rounds: on an idle machine; with both cores kept busy; and with the
# program stopped while the user clicks, so that it finds the whole double-click
# waiting, as on a machine busier still.
# Positions are read from the screen: the sign's picture, taken at home before it
# was moved, must show where it should end, and the spot it left must look as it
# did before the sign came.
# Usage: double_click_home.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

work=$(mktemp -d)
xvfb=""; prog=""; wm=""; busy=()
cleanup() {
    [ -n "$prog" ] && kill -CONT "$prog" 2>/dev/null
    for p in "${busy[@]}" "$prog" "$wm" "$xvfb"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/session.sh"
need_tools Xvfb xdotool xwininfo xprop openbox import convert compare
start_x 1600x1200
start_wm || { echo "FAIL: the window manager did not start"; cat "$work/wm.log"; exit 1; }

start_program "$app"
echo "client at $OX,$OY"


# The form's rectangle W H at X Y on the screen, into file $5.
grab() { convert "$work/screen.miff" -crop "$1x$2+$((OX + $3))+$((OY + $4))" +repage "$work/$5.png"; }
shoot() { import -window root "$work/screen.miff"; }
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }
# The signs' white is transparent: a sign shows in a rectangle when every dark pixel
# of its picture is dark there too.
dark() { convert "$@" -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:; }
shows() {
    [ "$(dark "$work/$1.png" "$work/$2.png" -colorspace gray -threshold 50% -compose lighten -composite)" \
        = "$(dark "$work/$1.png")" ]
}

fails=0
# One sign: its size, its home, where it is dropped, where it then lies, where it is
# double-clicked, and where it must end.
# check_sign NAME W H HOMEX HOMEY DROPX DROPY LAIDX LAIDY CLICKX CLICKY ENDX ENDY
check_sign() {
    local name=$1 w=$2 h=$3 hx=$4 hy=$5 dx=$6 dy=$7 lx=$8 ly=$9 cx=${10} cy=${11} ex=${12} ey=${13}
    click 217 280                           # template 2: every sign at home
    shoot
    grab "$w" "$h" "$hx" "$hy" sign         # the sign as it shows at home
    grab "$w" "$h" "$lx" "$ly" spot         # where it will lie, without it
    drag $((hx + 5)) $((hy + 5)) $((dx + 5)) $((dy + 5))
    shoot; grab "$w" "$h" "$lx" "$ly" laid
    shows sign laid || { echo "FAIL ($round): $name did not land at $lx,$ly"; fails=1; return; }

    at "$cx" "$cy"; sleep 0.2
    [ "$round" = held ] && kill -STOP "$prog"
    xdotool click --repeat 2 --delay 80 1
    [ "$round" = held ] && { sleep 0.2; kill -CONT "$prog"; }
    # Until it stands still where it must, and a while more; a slow round may take
    # seconds to handle the clicks.
    local ok=0 X Y
    for _ in $(seq 40); do
        sleep 0.5
        eval "$(xdotool getmouselocation --shell)"
        shoot; grab "$w" "$h" "$ex" "$ey" home; grab "$w" "$h" "$lx" "$ly" left
        if [ "$X,$Y" = 910,270 ] && shows sign home && same spot left; then
            ok=$((ok + 1)); [ "$ok" -ge 2 ] && break
        else
            ok=0
        fi
    done
    if [ "$ok" -ge 2 ]; then
        echo "ok ($round): $name double-clicked at $cx,$cy went to $ex,$ey, the pointer to 910,270"
        return
    fi
    [ "$X,$Y" = 910,270 ] || echo "FAIL ($round): $name: the pointer stands at $X,$Y"
    shows sign home || echo "FAIL ($round): $name is not at $ex,$ey"
    same spot left || echo "FAIL ($round): $name is still over $lx,$ly"
    fails=1
}

session_round() {
    round=$1
    check_sign BarG2 15 83 1052 344 153 207 153 207 160 247 1052 207
    check_sign Intro 35 12 1392 347 60 400 60 220 75 225 1392 347
}

session_round idle
# Both cores busy for the second round, as a build keeps them.
for _ in 1 2; do sh -c 'while :; do :; done' & busy+=($!); done
session_round busy
kill "${busy[@]}"; busy=()
session_round held
exit $fails
