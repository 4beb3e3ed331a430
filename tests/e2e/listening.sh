#!/usr/bin/env bash
# Hearing the grid on the real binary in a real X server, driven by xdotool:
#  1. through FluidSynth's file driver, which keeps a sound card's pace: Espace
#     on the sheet plays, the frame stands on the measure that sounds at known
#     moments (screenshots, each checked against the times around it), Espace
#     stops it where it was;
#  2. with no sound device: the message shows on the first playback, not on the
#     second, and the frame walks all the same; typing a measure while it plays
#     stops it.
# Usage: listening.sh <path-to-harmobloc>   (run from the folder holding Grille.bmp)
set -uo pipefail
app=$(readlink -f "$1")

. "$(dirname "$0")/session.sh"
open_session
need_tools Xvfb xdotool convert xwininfo
start_x 1600x1050

fails=0
ok() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; fails=1; cp "$work/shot.png" "$work/../listening-fail-$RANDOM.png" 2>/dev/null; }
now() { date +%s.%N; }

# The sheet's cell (column) of line 1 that the blue frame of the current cell
# surrounds in the screenshot, or -1.
framed() {
    convert "$work/shot.png" -crop "1032x84+$((OX + 5))+$((OY + 307 + 26))" +repage \
        -fill black -opaque "#0070E0" -fill white +opaque black -negate -crop 129x84 +repage \
        -format '%[fx:mean*w*h]\n' info: | awk '{ n = int($1); if (n > most) { most = n; best = NR - 1 } }
                                                END { print (most > 100 ? best : -1) }'
}
# The measure that sounds $1 seconds after Espace at $2 seconds a measure: the
# first cell during the count-in, and the last once the music has ended.
sounding() { awk -v t="$1" -v m="$2" -v last="$3" 'BEGIN { i = int(t / m) - 1; if (i < 0) i = 0; if (i > last) i = last; print i }'; }
# A screenshot at about $1 seconds after t0, checked: the frame is on the cell
# that sounded at some moment the screenshot was being taken.
check_at() {
    local want=$1 m=$2 last=$3 t1 t2 got lo hi
    while awk -v a="$(now)" -v b="$t0" -v w="$want" 'BEGIN { exit !(a - b < w) }'; do sleep 0.02; done
    t1=$(awk -v a="$(now)" -v b="$t0" 'BEGIN { print a - b }')
    import -window root "$work/shot.png"
    t2=$(awk -v a="$(now)" -v b="$t0" 'BEGIN { print a - b }')
    got=$(framed)
    lo=$(sounding "$t1" "$m" "$last"); hi=$(sounding "$t2" "$m" "$last")
    if [ "$got" -ge "$lo" ] && [ "$got" -le "$hi" ]; then
        ok "at ${t1%???}-${t2%???} s the frame is on cell $got"
    else
        fail "at ${t1%???}-${t2%???} s the frame is on cell $got, not $lo to $hi"
    fi
}
# Types the four measures into line 1 from its first cell, and goes back there.
four_measures() {
    for m in "C" "Am7" "Dm7/F" "G7"; do line "$m" Return; done
    xdotool key Home; sleep 0.3
}
note_shows() {   # whether the note over the quick instructions reads "Aucune sortie son"
    import -window root "$work/note.png"
    # The note's yellow band over the top of the instructions.
    local n
    n=$(convert "$work/note.png" -crop "489x16+$((OX + 1033))+$((OY + 440))" +repage \
        -fill black -opaque "#FFFFCC" -fill white +opaque black -negate -format '%[fx:mean*w*h]' info:)
    [ "${n%.*}" -gt 2000 ]
}

# --- 1. through the file driver, at the sheet's 120: a measure lasts 2 s
out="$work/sound.raw"
start_program env HARMOBLOC_AUDIO_DRIVER=file HARMOBLOC_AUDIO_FILE="$out" "$app"
four_measures
sleep 1.5   # the sound font loads a second after the window opens
t0=$(now); xdotool key space
for t in 1.0 3.0 5.0 7.0; do check_at "$t" 2 3; done
# Stopped before its end, in the last measure.
while awk -v a="$(now)" -v b="$t0" 'BEGIN { exit !(a - b < 8.4) }'; do sleep 0.02; done
xdotool key space; sleep 0.5
size1=$(stat -c %s "$out" 2>/dev/null || echo 0)
sleep 1
size2=$(stat -c %s "$out" 2>/dev/null || echo 0)
[ "$size1" -gt 400000 ] && ok "the driver was fed ($size1 bytes)" || fail "the driver got $size1 bytes"
[ "$size1" = "$size2" ] && ok "Espace stopped the sound" || fail "the sound went on after Espace ($size1, $size2)"
import -window root "$work/shot.png"
[ "$(framed)" = 3 ] && ok "the frame stays where the music stopped" || fail "the frame is on cell $(framed) after stopping"
kill "$prog"; wait "$prog" 2>/dev/null

# --- 2. no sound device
start_program env HARMOBLOC_AUDIO_DRIVER=none "$app"
four_measures
t0=$(now); xdotool key space; sleep 0.6
note_shows && ok "the first playback says there is no sound" || fail "no note on the first playback"
check_at 2.5 2 3
xdotool key space Home; sleep 0.3
t0=$(now); xdotool key space; sleep 0.6
note_shows && fail "the note shows again on the second playback" || ok "the second playback says nothing"
check_at 3.0 2 3
# Typing a measure is an edit: the playback stops, the editor opens.
xdotool key a; sleep 0.3; xdotool key Escape; sleep 2.5
import -window root "$work/shot.png"
cell=$(framed)
sleep 2.2
import -window root "$work/shot.png"
[ "$(framed)" = "$cell" ] && ok "typing stopped the playback" || fail "the frame went on after typing"
grep . "$work/app.log" && fail "the program wrote to its error output"

exit $fails
